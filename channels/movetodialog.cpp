#include "channels/movetodialog.h"

#include "channels/channelmodel.h"
#include "channels/dialogbuttons.h"
#include "core/texts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kvm2 {

MoveToChannelDialog::MoveToChannelDialog(int language, int first, int last, int lastTarget,
                                         QWidget* parent)
    : QDialog(parent), target_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("moveToDialog"));
    setWindowTitle(LoadText(TextId::MoveToTitle, language));
    target_->setObjectName(QStringLiteral("targetChannel"));
    target_->setRange(1, lastTarget);
    target_->setValue(first);
    const TextId prompt = first == last ? TextId::MoveOneToPrompt : TextId::MoveRangeToPrompt;
    auto* label = new QLabel(FormatText(prompt, language, {ChannelRangeText(first, last)}), this);
    label->setBuddy(target_);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(target_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(OkCancelButtons(this, language));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int MoveToChannelDialog::target() const {
    return target_->value();
}

} // namespace kvm2
