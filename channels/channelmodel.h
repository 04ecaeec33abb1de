#pragma once

#include "core/channelcodec.h"

#include <QAbstractTableModel>

#include <vector>

namespace kvm2 {

/// The channel grid's working copy of the channel texts: row 0 is channel 1, columns follow
/// GridColumn. Column 0 holds the channel number, which belongs to the row position and never
/// changes. Channels are numbered from 1 in every operation below.
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// A model of channelCount (1-128) empty channels with English headers.
    explicit ChannelTableModel(int channelCount = ChannelCount, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int channelCount() const { return static_cast<int>(rows_.size()); }
    /// The model index of one cell.
    QModelIndex cell(int channel, int column) const { return index(channel - 1, column); }

    QString text(int channel, int column) const;
    /// Sets one cell of columns 1-12; column 0 is left alone.
    void setText(int channel, int column, const QString& text);
    /// The whole row, column 0 included.
    const ChannelTexts& texts(int channel) const;
    /// Replaces columns 1-12 of a row; column 0 of texts is not read.
    void setTexts(int channel, const ChannelTexts& texts);
    /// True when the channel has no Rx text, i.e. it is not programmed.
    bool isEmpty(int channel) const { return text(channel, ColRx).isEmpty(); }

    /// Exchanges columns 1-12 of two channels.
    void swapChannels(int a, int b);
    /// Empties columns 1-12 of a channel.
    void clearChannel(int channel);

    /// Every channel's texts decoded from the image, words in the given language.
    void fill(const RadioImage& image, int language);
    /// Every channel's record encoded from its texts, words compared in the given language.
    void commit(RadioImage& image, int language) const;

    /// Header texts in the given language.
    void setLanguage(int language);

private:
    ChannelTexts& row(int channel);
    void rowsChanged(int first, int last);

    std::vector<ChannelTexts> rows_;
    int language_ = 0;
};

} // namespace kvm2
