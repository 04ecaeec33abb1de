#pragma once

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace kvm2::test {

/// While it lives, hands the first modal dialog (other than a message box) that the code under
/// test opens to a function that drives it, the way a user would, until it closes. Message
/// boxes opened meanwhile are MessageBoxAnswerer's.
///
///     ModalDialogDriver driver([](QDialog* d) { QTest::mouseClick(okButton(d), Qt::LeftButton);
///     }); window.bars().action(QStringLiteral("actionModel"))->trigger();
///     QCOMPARE(driver.driven(), 1);
class ModalDialogDriver : public QObject {
public:
    explicit ModalDialogDriver(std::function<void(QDialog*)> drive) : drive_(std::move(drive)) {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { driveOpenDialog(); });
        timer_.start(10);
    }

    /// How many dialogs were handed over: 0 or 1.
    int driven() const { return driven_; }

private:
    void driveOpenDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (driven_ || !dialog || qobject_cast<QMessageBox*>(dialog) || !dialog->isVisible())
            return;
        // Set before driving: the drive may open a message box whose event loop calls back here.
        driven_ = 1;
        QPointer<QDialog> guard(dialog);
        drive_(dialog);
        // A drive that left the dialog open would block the test for good.
        if (guard && guard->isVisible())
            guard->reject();
    }

    std::function<void(QDialog*)> drive_;
    QTimer timer_;
    int driven_ = 0;
};

/// Runs the event loop until the dialog has finished, for at most a minute; false on time-out.
/// (QTest::qWaitFor would sleep between its looks and hold up a transfer.)
inline bool WaitUntilFinished(QDialog& dialog) {
    if (!dialog.isVisible())
        return true;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

} // namespace kvm2::test
