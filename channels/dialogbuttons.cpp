#include "channels/dialogbuttons.h"

#include "core/texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kvm2 {

QDialogButtonBox* OkCancelButtons(QDialog* dialog, int language) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setText(LoadText(TextId::Ok, language));
    ok->setDefault(true);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setText(LoadText(TextId::Cancel, language));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace kvm2
