#include "channels/sortdialog.h"

#include "channels/channelmodel.h"
#include "channels/dialogbuttons.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvm2 {

namespace {

// Two choices of which the first starts chosen, side by side.
QHBoxLayout* Choice(QRadioButton* first, QRadioButton* second, QWidget* dialog) {
    auto* group = new QButtonGroup(dialog);
    group->addButton(first);
    group->addButton(second);
    first->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

} // namespace

SortChannelsDialog::SortChannelsDialog(int language, std::pair<int, int> selected, int channelCount,
                                       SortKey preset, QWidget* parent)
    : QDialog(parent), keys_(new QComboBox(this)), selected_(selected),
      channelCount_(channelCount) {
    setObjectName(QStringLiteral("sortDialog"));
    setWindowTitle(LoadText(TextId::SortDialogTitle, language));
    keys_->setObjectName(QStringLiteral("sortKeyList"));
    for (SortKey key : SortKeys)
        keys_->addItem(LoadText(GridHeaderTextIds[std::size_t(SortKeyColumn(key))], language),
                       int(key));
    keys_->setCurrentIndex(keys_->findData(int(preset)));

    auto* ascending = new QRadioButton(LoadText(TextId::SortAscending, language), this);
    ascending->setObjectName(QStringLiteral("ascendingButton"));
    descending_ = new QRadioButton(LoadText(TextId::SortDescending, language), this);
    descending_->setObjectName(QStringLiteral("descendingButton"));
    selectedChannels_ =
        new QRadioButton(FormatText(TextId::SortSelected, language,
                                    {ChannelRangeText(selected.first, selected.second)}),
                         this);
    selectedChannels_->setObjectName(QStringLiteral("selectedChannelsButton"));
    auto* allChannels = new QRadioButton(LoadText(TextId::SortAll, language), this);
    allChannels->setObjectName(QStringLiteral("allChannelsButton"));

    auto* fields = new QFormLayout;
    fields->addRow(LoadText(TextId::SortBy, language), keys_);
    fields->addRow(Choice(ascending, descending_, this));
    fields->addRow(Choice(selectedChannels_, allChannels, this));
    // One channel is no range to sort.
    if (selected.first == selected.second) {
        selectedChannels_->setEnabled(false);
        allChannels->setChecked(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(LoadText(TextId::SortEmptyLast, language), this));
    layout->addWidget(OkCancelButtons(this, language));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SortKey SortChannelsDialog::key() const {
    return SortKey(keys_->currentData().toInt());
}

Qt::SortOrder SortChannelsDialog::order() const {
    return descending_->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder;
}

std::pair<int, int> SortChannelsDialog::channels() const {
    return selectedChannels_->isChecked() ? selected_ : std::make_pair(1, channelCount_);
}

} // namespace kvm2
