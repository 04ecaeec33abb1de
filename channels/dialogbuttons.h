#pragma once

class QDialog;
class QDialogButtonBox;

namespace kvm2 {

/// The OK and Cancel buttons of a channel window dialog (okButton, cancelButton) with the
/// program's own captions in a language, accepting and rejecting the dialog; OK is the default.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, int language);

} // namespace kvm2
