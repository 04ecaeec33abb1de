#pragma once

#include "comm/clonesession.h"

#include <QDialog>
#include <QMessageBox>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kvm2 {

class Transport;
class Workspace;

/// The clone dialog: reads the radio into the image or writes the image to it, as
/// workspace.state.cloneDirection says, over the device of port slot portNumber; for a comparison
/// it reads the radio into a scratch image instead. A completed or cancelled read of the image
/// refreshes the shadow copy and the band limits and says so (imageRead()). A completed read
/// of the image is saved as a backup, and so, before a write, is the data it replaces: the
/// last image read in this run, else the image to be written. A completed write is read back
/// into a scratch image and compared with what was sent, unless "Verify after writing" is
/// unchecked (remembered as VerifyWrite); the image and the grid stay as they are. The transfer
/// itself is CloneSession's.
class CloneDialog : public QDialog {
    Q_OBJECT
public:
    /// For a write, the transfer copy is made now from the image and the channel grid's
    /// frequency texts. Talks over the given transport (taking ownership), or over a serial
    /// port of its own.
    CloneDialog(Workspace& workspace, const GridFrequencies& grid, Transport* transport = nullptr,
                QWidget* parent = nullptr);
    /// A read into scratch, for a comparison: the workspace's image, shadow copy, band limits
    /// and last read stay as they are, no backup is saved, and a completed read accepts the
    /// dialog without a message.
    CloneDialog(Workspace& workspace, RadioImage& scratch, Transport* transport = nullptr,
                QWidget* parent = nullptr);

    /// Closing during a transfer cancels it (sending "DONE") first.
    void reject() override;

signals:
    /// A read completed or was cancelled: the image holds what came from the radio. Whoever
    /// shows the image refreshes it now (before the completion message and the backup).
    void imageRead();

private:
    enum class Phase { Idle, Running, Cancelling, Finished };

    CloneDialog(Workspace& workspace, CloneDirection direction, RadioImage* scratch,
                const GridFrequencies& grid, Transport* transport, QWidget* parent);

    void begin();
    QString portName() const;
    void backUpRead();
    void showProgress(int value, int maximum);
    void askRetry(const Message& reason);
    void onOpenFailed();
    void onCompleted();
    void startVerify();
    QString writeEndText(const QString& first) const;
    void finishWrite(QMessageBox::Icon icon, const QString& text);
    void cancelTransfer();
    void showReadImage();
    void warn(const QString& message);

    Workspace& ws_;
    const CloneDirection direction_;
    const int language_;
    // A read for a comparison goes here instead of into the workspace's image.
    RadioImage* const scratch_;
    Transport* transport_;
    CloneSession* session_;
    Phase phase_ = Phase::Idle;
    bool cancelled_ = false;
    // Set once the backup before the write was saved or the user chose to go on without it.
    bool writeCleared_ = false;
    QString backupPath_;
    // Set once a completed write is being read back; the session then runs a read into
    // readBack_, to be compared with sent_.
    bool verifying_ = false;
    RadioImage sent_;
    RadioImage readBack_;
    BandFit writeFit_;

    QLabel* percentLabel_;
    QProgressBar* progressBar_;
    QCheckBox* verifyCheckBox_ = nullptr; // a write's only
    QPushButton* startButton_;
    QPushButton* cancelButton_;
};

} // namespace kvm2
