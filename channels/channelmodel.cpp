#include "channels/channelmodel.h"

#include "channels/channelrules.h"

#include "core/texts.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace kvm2 {

namespace {

bool isChannelField(int column) {
    return column > ColChannel && column < GridColumnCount;
}

} // namespace

QString ChannelRangeText(int first, int last) {
    return first == last || last == 0 ? QString::number(first)
                                      : QStringLiteral("%1-%2").arg(first).arg(last);
}

QString ChannelChangeLabel::caption(int language) const {
    QString text = LoadText(textId, language);
    text.replace(QLatin1String("%1"), ChannelRangeText(first, last));
    if (column >= 0 && column < GridColumnCount)
        text.replace(QLatin1String("%2"),
                     LoadText(GridHeaderTextIds[static_cast<std::size_t>(column)], language));
    if (target > 0)
        text.replace(QLatin1String("%3"),
                     ChannelRangeText(target, target + std::max(last - first, 0)));
    return text;
}

// One undo step: the changed rows before and after, with words in the language of the grid
// when the step was made.
class ChannelTableModel::Step : public QUndoCommand {
public:
    Step(ChannelTableModel& model, const ChannelChangeLabel& label,
         std::map<int, ChannelTexts> before, std::map<int, ChannelTexts> after)
        : model_(model), label_(label), language_(model.language()), before_(std::move(before)),
          after_(std::move(after)) {
        setText(label.caption(language_));
    }

    void undo() override { model_.restoreRows(before_, language_); }
    void redo() override {
        // Pushing runs redo once: the change it records has been made already.
        if (pushed_)
            model_.restoreRows(after_, language_);
        pushed_ = true;
    }

    const ChannelChangeLabel& label() const { return label_; }

private:
    ChannelTableModel& model_;
    const ChannelChangeLabel label_;
    const int language_;
    const std::map<int, ChannelTexts> before_;
    const std::map<int, ChannelTexts> after_;
    bool pushed_ = false;
};

ChannelTableModel::ChannelTableModel(int channelCount, QObject* parent)
    : QAbstractTableModel(parent), undoStack_(new QUndoStack(this)) {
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
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return ColumnTip(section, language_);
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
    if (row(channel)[column] == text)
        return;
    QString& cellText = changingRow(channel)[column];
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
    ChannelTexts& target = changingRow(channel);
    for (int c = ColRx; c < GridColumnCount; ++c)
        target[c] = texts[c];
    rowsChanged(channel, channel);
}

void ChannelTableModel::swapChannels(int a, int b) {
    ChannelTexts& first = changingRow(a);
    ChannelTexts& second = changingRow(b);
    for (int c = ColRx; c < GridColumnCount; ++c)
        std::swap(first[c], second[c]);
    rowsChanged(qMin(a, b), qMax(a, b));
}

void ChannelTableModel::clearChannel(int channel) {
    ChannelTexts& target = changingRow(channel);
    for (int c = ColRx; c < GridColumnCount; ++c)
        target[c].clear();
    rowsChanged(channel, channel);
}

void ChannelTableModel::fill(const RadioImage& image, int language) {
    for (int n = 1; n <= channelCount(); ++n) {
        const ChannelTexts decoded = DecodeChannelTexts(image, n, language);
        ChannelTexts& target = row(n);
        for (int c = ColRx; c < GridColumnCount; ++c)
            target[c] = decoded[c];
    }
    // One notification for the whole grid: a view repaints once instead of per cell.
    rowsChanged(1, channelCount());
}

void ChannelTableModel::commit(RadioImage& image, int language) const {
    for (int n = 1; n <= channelCount(); ++n)
        EncodeChannelTexts(image, n, texts(n), language);
}

void ChannelTableModel::setLanguage(int language) {
    language_ = language;
    emit headerDataChanged(Qt::Horizontal, 0, GridColumnCount - 1);
}

QString ChannelTableModel::undoCaption(int language) const {
    const auto* step = dynamic_cast<const Step*>(undoStack_->command(undoStack_->index() - 1));
    if (!step)
        return LoadText(TextId::Undo, language);
    return LoadText(TextId::UndoStep, language).arg(step->label().caption(language));
}

QString ChannelTableModel::redoCaption(int language) const {
    const auto* step = dynamic_cast<const Step*>(undoStack_->command(undoStack_->index()));
    if (!step)
        return LoadText(TextId::Redo, language);
    return LoadText(TextId::RedoStep, language).arg(step->label().caption(language));
}

// Inside a change scope the row's texts are kept as they were before its first change.
ChannelTexts& ChannelTableModel::changingRow(int channel) {
    ChannelTexts& target = row(channel);
    if (changeDepth_ > 0)
        changeBefore_.try_emplace(channel, target);
    return target;
}

void ChannelTableModel::restoreRows(const std::map<int, ChannelTexts>& rows, int language) {
    if (rows.empty())
        return;
    for (const auto& [channel, texts] : rows) {
        const ChannelTexts shown = TranslateChannelTexts(texts, language, language_);
        ChannelTexts& target = row(channel);
        for (int c = ColRx; c < GridColumnCount; ++c)
            target[c] = shown[c];
    }
    const int first = rows.begin()->first;
    const int last = rows.rbegin()->first;
    rowsChanged(first, last);
    emit channelsRestored(first, last);
}

void ChannelTableModel::rowsChanged(int first, int last) {
    emit dataChanged(cell(first, ColRx), cell(last, GridColumnCount - 1),
                     {Qt::DisplayRole, Qt::EditRole});
}

ChannelChange::ChannelChange(ChannelTableModel& model, const ChannelChangeLabel& label)
    : model_(model) {
    if (model_.changeDepth_++ == 0) {
        model_.changeBefore_.clear();
        model_.changeLabel_ = label;
    }
}

ChannelChange::~ChannelChange() {
    if (--model_.changeDepth_ > 0)
        return;
    std::map<int, ChannelTexts> before;
    std::map<int, ChannelTexts> after;
    for (auto& [channel, texts] : model_.changeBefore_) {
        const ChannelTexts& now = model_.texts(channel);
        if (now != texts) {
            after.emplace(channel, now);
            before.emplace(channel, std::move(texts));
        }
    }
    model_.changeBefore_.clear();
    if (!before.empty())
        model_.undoStack_->push(new ChannelTableModel::Step(model_, model_.changeLabel_,
                                                            std::move(before), std::move(after)));
}

} // namespace kvm2
