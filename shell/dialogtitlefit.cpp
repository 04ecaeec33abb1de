#include "shell/dialogtitlefit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>

namespace kvm2 {

namespace {

// Icon and menu button on one side, up to three buttons on the other, and the title centred
// between them as many desktops do: twice the larger side.
constexpr int TitleBarButtonsPerSide = 2;
constexpr double TitleFontScale = 1.25;

void Widen(QDialog& dialog, int width) {
    const QPoint centre = dialog.geometry().center();
    QLayout* layout = dialog.layout();
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (box && box->direction() == QBoxLayout::TopToBottom) {
        // A strut holds against a layout that fixes the dialog's size to its own.
        const QMargins margins = box->contentsMargins();
        box->addStrut(width - margins.left() - margins.right());
        box->activate();
    } else if (!layout || layout->sizeConstraint() != QLayout::SetFixedSize) {
        dialog.setMinimumWidth(width);
    }
    if (dialog.width() < width)
        dialog.resize(width, dialog.height());
    // A dialog not placed by its own code is centred by the toolkit once it shows.
    if (dialog.testAttribute(Qt::WA_Moved))
        dialog.move(dialog.pos() + centre - dialog.geometry().center());
}

} // namespace

int TitleFitWidth(const QString& title, const QFont& font, int titleBarHeight) {
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(font.pointSizeF() * TitleFontScale);
    return QFontMetrics(titleFont).horizontalAdvance(title) +
           2 * TitleBarButtonsPerSide * titleBarHeight;
}

bool DialogTitleFitter::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window appears, so the dialog never shows narrower.
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow() && !qobject_cast<QMessageBox*>(dialog)) {
            const int width =
                TitleFitWidth(dialog->windowTitle(), QApplication::font("QMdiSubWindowTitleBar"),
                              dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight));
            if (dialog->width() < width)
                Widen(*dialog, width);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvm2
