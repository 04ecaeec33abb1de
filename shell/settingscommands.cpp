// The main window's side of the radio-wide settings: the optional-features window it toggles
// and the model dialog it shows.
#include "shell/mainwindow.h"

#include "channels/channelform.h"
#include "core/appstate.h"
#include "settings/frmmodel.h"
#include "settings/frmset.h"
#include "shell/mainbars.h"

#include <QAction>
#include <QMdiArea>

namespace kvm2 {

void MDIForm1::ToggleFunctionSet() {
    QAction* tool = bars_->tool(QStringLiteral("miFunctionSet"));
    // The window decides, not the check mark: the toolkit has flipped it before the click
    // arrives here.
    if (set_) {
        set_->close();
        return;
    }
    set_ = new frmSet(ws_);
    mdi_->addSubWindow(set_);
    connect(set_, &frmSet::closed, this, [this, tool] {
        tool->setChecked(false);
        set_ = nullptr;
    });
    connect(this, &MDIForm1::languageChanged, set_, &frmSet::RefreshSetFace);
    // Values read from an image that has since been replaced must not be written over the new
    // one by OK.
    connect(this, &MDIForm1::imageReplaced, set_, &frmSet::ReadSetData);
    tool->setChecked(true);
    set_->show();
    mdi_->setActiveSubWindow(set_);
}

void MDIForm1::ChooseModel() {
    if (frmModel(ws_, this).exec() != QDialog::Accepted)
        return;
    channels_->RefreshChannel();
    // The check mark says the channel window is shown; a hidden one comes back with the new
    // configuration.
    channels_->show();
    bars_->tool(QStringLiteral("miCH-Information"))->setChecked(true);
    setWindowTitle(ws_.BuildTitle());
    emit imageReplaced();
}

} // namespace kvm2
