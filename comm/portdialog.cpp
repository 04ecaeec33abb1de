#include "comm/portdialog.h"

#include "comm/devicelabel.h"
#include "comm/portprobe.h"
#include "comm/portslots.h"
#include "core/appstate.h"
#include "core/texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kvm2 {

namespace {

constexpr int ButtonsPerLine = 4;

} // namespace

PortDialog::PortDialog(AppState& state, PortProbe* probe, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state), probe_(probe ? probe : new PortProbe) {
    const int language = state_.languageIndex;
    setObjectName(QStringLiteral("portDialog"));
    setWindowTitle(LoadText(TextId::PortDialogTitle, language));
    probe_->setParent(this);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("portGroup"));
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    const QList<PortSlot> table = PortSlots();
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    // Device names line up with the captions, past the round indicator.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (int i = 0; i < PortSlotCount; ++i) {
        const PortSlot& slot = table.at(i);
        auto* option =
            new QRadioButton(LoadText(TextId::Port, language) + QString::number(i + 1), frame);
        option->setObjectName(QStringLiteral("portOption%1").arg(i));
        // Offered once its probe has succeeded.
        option->setEnabled(false);
        auto* device = new QLabel(frame);
        device->setObjectName(QStringLiteral("deviceLabel%1").arg(i));
        device->setFont(small);
        device->setContentsMargins(indent, 0, 0, 0);
        device->setEnabled(false);
        ShowSlotDevice(*device, slot, language);
        option->setToolTip(device->toolTip());
        const int line = i / ButtonsPerLine;
        const int column = i % ButtonsPerLine;
        grid->addWidget(option, 2 * line, column);
        grid->addWidget(device, 2 * line + 1, column);
        portOptions_[i] = option;
        deviceLabels_[i] = device;
    }
    if (state_.portNumber >= 1 && state_.portNumber <= PortSlotCount)
        portOptions_[state_.portNumber - 1]->setChecked(true);

    auto* ok = new QPushButton(LoadText(TextId::Ok, language), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadText(TextId::Cancel, language), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &PortDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(probe_, &PortProbe::slotProbed, this, &PortDialog::onSlotProbed);
    connect(probe_, &PortProbe::finished, this, [this] { probeFinished_ = true; });
    probe_->probeAll();
}

void PortDialog::onSlotProbed(int slot, bool usable) {
    if (slot < 1 || slot > PortSlotCount)
        return;
    portOptions_[slot - 1]->setEnabled(usable);
    deviceLabels_[slot - 1]->setEnabled(usable);
}

void PortDialog::confirm() {
    for (int i = 0; i < PortSlotCount; ++i) {
        if (portOptions_[i]->isChecked()) {
            state_.portNumber = static_cast<quint8>(i + 1);
            break;
        }
    }
    emit portChosen(state_.portNumber);
    accept();
}

} // namespace kvm2
