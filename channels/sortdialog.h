#pragma once

#include "channels/channelsort.h"

#include <QDialog>

#include <utility>

class QComboBox;
class QRadioButton;

namespace kvm2 {

/// Asks what to sort the channels by (sortKeyList), in which order (ascendingButton,
/// descendingButton) and which channels: the selected ones (selectedChannelsButton, chosen when
/// more than one is selected) or all (allChannelsButton).
class SortChannelsDialog : public QDialog {
    Q_OBJECT
public:
    /// selected: first and last selected channel; preset: the key the list starts at.
    SortChannelsDialog(int language, std::pair<int, int> selected, int channelCount, SortKey preset,
                       QWidget* parent = nullptr);

    SortKey key() const;
    Qt::SortOrder order() const;
    /// First and last channel to sort.
    std::pair<int, int> channels() const;

private:
    QComboBox* keys_;
    QRadioButton* descending_;
    QRadioButton* selectedChannels_;
    std::pair<int, int> selected_;
    int channelCount_;
};

} // namespace kvm2
