#pragma once

#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace kvm2 {

/// The main window's status bar "statusBar": the live date and time and the port panel.
class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    /// The port panel: "COM" and the port number.
    void setPortNumber(int port);

signals:
    /// A left press with Ctrl and Alt held, Shift not: the hidden menu items are wanted.
    void hiddenItemsGesture();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showClock();

    QLabel* date_;
    QLabel* time_;
    QLabel* port_;
    QTimer clock_;
};

} // namespace kvm2
