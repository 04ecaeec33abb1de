#pragma once

#include "comm/clonesession.h"
#include "comm/portslots.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kvm2 {

class BatchWrite;
class RadioJob;
class Workspace;

/// The window that writes the image to the radios on several port slots at once: the 20 slots
/// with the device behind each (only a slot with a device can be checked; the choice is
/// remembered as BatchPorts), and for each checked one its progress, the step it is at and how
/// it ended. Start saves the "before write" backup once, then writes to every checked port;
/// "Write Again" does the same for the next radios. Verify follows the write dialog's check
/// box. Every batch's results are appended to the production log. The transfers are
/// BatchWrite's; the image, the grid and the title stay as they are.
class BatchWriteWindow : public QDialog {
    Q_OBJECT
public:
    /// The transfer copy is made now from the image and the channel grid's frequency texts.
    BatchWriteWindow(Workspace& workspace, const GridFrequencies& grid, QWidget* parent = nullptr);

    /// Closing during a batch ends every transfer with "DONE" and closes once all have ended.
    void reject() override;

private:
    struct Row {
        QCheckBox* port = nullptr;
        QLabel* device = nullptr;
        QProgressBar* progress = nullptr;
        QLabel* step = nullptr;
        QLabel* result = nullptr;
        QString deviceName; // whole, as the label may show it shortened
        bool hasDevice = false;
    };

    void start();
    void watch(RadioJob& job, Row& row);
    void cancelBatch();
    void onBatchFinished();
    void clearRows();
    void refreshControls();
    QList<int> checkedSlots() const;

    Workspace& ws_;
    const int language_;
    BatchWrite* batch_;
    // Set once the backup before the first write was saved or the user chose to go on without.
    bool writeCleared_ = false;
    QString backupPath_;
    bool closeWhenEnded_ = false;

    std::array<Row, PortSlotCount> rows_;
    QList<Row*> jobRows_; // the row of each job of the batch

    QCheckBox* verifyCheckBox_;
    QLabel* summaryLabel_;
    QPushButton* startButton_;
    QPushButton* cancelButton_;
    QPushButton* closeButton_;
};

} // namespace kvm2
