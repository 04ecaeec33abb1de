#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QRadioButton;

namespace kvm2 {

struct AppState;
class PortProbe;

/// The communication-port dialog: port slots COM1-COM20, each with the device it stands for.
/// Every slot is probed again while the dialog is open, without holding up the window; a
/// slot is offered once its device has opened and taken the probe. OK takes the selection as
/// it stands, also while the probe still runs (slots not probed yet cannot be selected; the
/// probe stops and lets go of its port).
class PortDialog : public QDialog {
    Q_OBJECT
public:
    /// Probes over the given probe (taking ownership), or over one with a serial port of its own.
    explicit PortDialog(AppState& state, PortProbe* probe = nullptr, QWidget* parent = nullptr);

    /// True once every slot has been probed.
    bool probeFinished() const { return probeFinished_; }

signals:
    /// OK set the state's portNumber to this port (1-20): the status bar's port panel is due.
    void portChosen(int port);

private:
    void onSlotProbed(int slot, bool usable);
    void confirm();

    AppState& state_;
    PortProbe* probe_;
    bool probeFinished_ = false;
    std::array<QRadioButton*, 20> portOptions_{};
    std::array<QLabel*, 20> deviceLabels_{};
};

} // namespace kvm2
