#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace kvm2::test {

/// What one message box showed, and the button that answered it.
struct SeenMessageBox {
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    /// The caption each standard button showed.
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
};

/// While it lives, answers every modal message box the code under test opens: it records what
/// the box showed and presses the planned buttons in order. A box beyond the plan, or one
/// without the planned button, is closed with its escape (else first) button and counted in
/// unexpected(), so a wrong code path fails the test instead of hanging it.
///
///     MessageBoxAnswerer answer({QMessageBox::Ok});
///     QTest::keyClick(editor, Qt::Key_Return);
///     QCOMPARE(answer.count(), 1);
///     QCOMPARE(answer.last().text, QStringLiteral("Frequency is out of range."));
class MessageBoxAnswerer : public QObject {
public:
    explicit MessageBoxAnswerer(std::initializer_list<QMessageBox::StandardButton> presses = {})
        : MessageBoxAnswerer(QList<QMessageBox::StandardButton>(presses)) {}
    /// The presses as a list, for a plan from a test's data table.
    explicit MessageBoxAnswerer(const QList<QMessageBox::StandardButton>& presses)
        : plan_(presses) {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answerOpenBox(); });
        timer_.start(10);
    }

    /// Every box answered so far, oldest first.
    const QList<SeenMessageBox>& seen() const { return seen_; }
    int count() const { return int(seen_.size()); }
    /// The most recent box; only valid when count() > 0.
    const SeenMessageBox& last() const { return seen_.last(); }
    /// Boxes that found no planned button.
    int unexpected() const { return unexpected_; }

private:
    void answerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        SeenMessageBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        for (QAbstractButton* button : box->buttons())
            seen.buttonTexts.insert(box->standardButton(button), button->text());
        if (QPushButton* defaultButton = box->defaultButton())
            seen.defaultButton = box->standardButton(defaultButton);

        QAbstractButton* press = nullptr;
        if (!plan_.isEmpty())
            press = box->button(plan_.takeFirst());
        if (!press) {
            ++unexpected_;
            press = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
        }
        seen.pressed = box->standardButton(press);
        seen_.append(seen);
        if (press)
            press->click();
    }

    QTimer timer_;
    QList<QMessageBox::StandardButton> plan_;
    QList<SeenMessageBox> seen_;
    QPointer<QMessageBox> answered_;
    int unexpected_ = 0;
};

} // namespace kvm2::test
