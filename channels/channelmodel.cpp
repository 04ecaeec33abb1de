#include "channels/channelmodel.h"

#include "core/texts.h"

#include <QtGlobal>

#include <utility>

namespace kvm2 {

namespace {

bool isChannelField(int column) {
    return column > ColChannel && column < GridColumnCount;
}

} // namespace

ChannelTableModel::ChannelTableModel(int channelCount, QObject* parent)
    : QAbstractTableModel(parent) {
    if (channelCount < 1 || channelCount > ChannelCount)
        qFatal("channel count %d outside 1-128", channelCount);
    rows_.resize(static_cast<std::size_t>(channelCount));
    for (int n = 1; n <= channelCount; ++n)
        row(n)[ColChannel] = QString::number(n);
}

int ChannelTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : channelCount();
}

int ChannelTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColumnCount;
}

QVariant ChannelTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return rows_[static_cast<std::size_t>(index.row())][index.column()];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return QVariant();
    }
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section >= 0 && section < channelCount() ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= GridColumnCount)
        return QVariant();
    return LoadText(GridHeaderTextIds[static_cast<std::size_t>(section)], language_);
}

// Cells are edited by the channel window's own floating editors, never by the view.
Qt::ItemFlags ChannelTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString ChannelTableModel::text(int channel, int column) const {
    if (column < 0 || column >= GridColumnCount)
        return QString();
    return texts(channel)[column];
}

void ChannelTableModel::setText(int channel, int column, const QString& text) {
    if (!isChannelField(column))
        return;
    QString& cellText = row(channel)[column];
    if (cellText == text)
        return;
    cellText = text;
    const QModelIndex changed = cell(channel, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

const ChannelTexts& ChannelTableModel::texts(int channel) const {
    if (channel < 1 || channel > channelCount())
        qFatal("channel %d outside the grid", channel);
    return rows_[static_cast<std::size_t>(channel - 1)];
}

ChannelTexts& ChannelTableModel::row(int channel) {
    return const_cast<ChannelTexts&>(std::as_const(*this).texts(channel));
}

void ChannelTableModel::setTexts(int channel, const ChannelTexts& texts) {
    ChannelTexts& target = row(channel);
    for (int c = ColRx; c < GridColumnCount; ++c)
        target[c] = texts[c];
    rowsChanged(channel, channel);
}

void ChannelTableModel::swapChannels(int a, int b) {
    ChannelTexts& first = row(a);
    ChannelTexts& second = row(b);
    for (int c = ColRx; c < GridColumnCount; ++c)
        std::swap(first[c], second[c]);
    rowsChanged(qMin(a, b), qMax(a, b));
}

void ChannelTableModel::clearChannel(int channel) {
    ChannelTexts& target = row(channel);
    for (int c = ColRx; c < GridColumnCount; ++c)
        target[c].clear();
    rowsChanged(channel, channel);
}

void ChannelTableModel::fill(const RadioImage& image, int language) {
    for (int n = 1; n <= channelCount(); ++n) {
        const ChannelTexts decoded = DecodeChannel(image, n, language).texts;
        ChannelTexts& target = row(n);
        for (int c = ColRx; c < GridColumnCount; ++c)
            target[c] = decoded[c];
    }
    // One notification for the whole grid: a view repaints once instead of per cell.
    rowsChanged(1, channelCount());
}

void ChannelTableModel::commit(RadioImage& image, int language) const {
    for (int n = 1; n <= channelCount(); ++n)
        EncodeChannel(image, n, texts(n), language);
}

void ChannelTableModel::setLanguage(int language) {
    language_ = language;
    emit headerDataChanged(Qt::Horizontal, 0, GridColumnCount - 1);
}

void ChannelTableModel::rowsChanged(int first, int last) {
    emit dataChanged(cell(first, ColRx), cell(last, GridColumnCount - 1),
                     {Qt::DisplayRole, Qt::EditRole});
}

} // namespace kvm2
