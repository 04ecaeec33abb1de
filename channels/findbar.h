#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kvm2 {

/// The channel window's find bar, below the grid while it is open: the text to find
/// (findText), Previous and Next (findPreviousButton, findNextButton), what the last search
/// found (findStatus) and a button that closes it (closeFindButton). In the text Enter finds
/// the next match, Shift+Enter the previous one, and Escape closes the bar.
class ChannelFindBar : public QWidget {
    Q_OBJECT
public:
    explicit ChannelFindBar(QWidget* parent = nullptr);

    /// Labels and the placeholder in a language.
    void retranslate(int language);
    /// Shows the bar with its text selected and the focus in it.
    void open();
    QString text() const;
    /// What the last search found, or why it found nothing; empty for a plain match.
    void setStatus(const QString& status);

signals:
    /// Enter or a button asks for the next match, or (backward) the previous one.
    void findRequested(bool backward);
    /// The bar was closed; the grid takes the focus back.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideBar();

    QLabel* label_;
    QLineEdit* text_;
    QPushButton* previous_;
    QPushButton* next_;
    QLabel* status_;
    QToolButton* close_;
};

} // namespace kvm2
