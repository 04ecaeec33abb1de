// The main window's side of the radio-wide settings: the optional-features window it toggles
// and the model dialog it shows.
#include "shell/mainwindow.h"

#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "settings/modeldialog.h"
#include "settings/optionswindow.h"
#include "shell/mainbars.h"

#include <QAction>
#include <QMdiArea>

namespace kvm2 {

void MainWindow::toggleOptionsWindow() {
    QAction* action = bars_->action(QStringLiteral("actionOptionalFeatures"));
    if (bringForward(options_, *action))
        return;
    // The window decides, not the check mark: the toolkit has flipped it before the click
    // arrives here.
    if (options_) {
        options_->close();
        return;
    }
    options_ = new OptionsWindow(ws_);
    mdi_->addSubWindow(options_);
    connect(options_, &OptionsWindow::closed, this, [this, action] {
        action->setChecked(false);
        options_ = nullptr;
    });
    connect(this, &MainWindow::languageChanged, options_, &OptionsWindow::retranslate);
    // Values read from an image that has since been replaced must not be written over the new
    // one by OK.
    connect(this, &MainWindow::imageReplaced, options_, &OptionsWindow::readFromImage);
    action->setChecked(true);
    options_->show();
    mdi_->setActiveSubWindow(options_);
}

void MainWindow::chooseModel() {
    if (ModelDialog(ws_, this).exec() != QDialog::Accepted)
        return;
    channels_->refreshFromImage();
    // The check mark says the channel window is shown; a hidden one comes back with the new
    // configuration.
    channels_->show();
    bars_->action(QStringLiteral("actionChannelWindow"))->setChecked(true);
    refreshTitle();
    emit imageReplaced();
}

} // namespace kvm2
