#include "channels/cellrules.h"

#include "channels/channelmodel.h"
#include "core/texts.h"

namespace kvm2 {

QStringList EntriesStartingWith(const QStringList& entries, const QString& typed) {
    QStringList matching;
    for (const QString& entry : entries)
        if (entry.startsWith(typed, Qt::CaseInsensitive))
            matching.append(entry);
    return matching;
}

QStringList TypedListEntries(const ChannelTableModel& model, int channel, int column,
                             const QString& typed, int language) {
    switch (EditorForCell(model, channel, column)) {
    case CellEditor::ToneList:
    case CellEditor::TwoWordList:
    case CellEditor::ThreeWordList:
        break;
    default:
        return {};
    }
    if (model.isEmpty(channel))
        return {};
    return EntriesStartingWith(ListEntries(column, language), typed);
}

std::optional<GridCell> CellAfterTab(const ChannelTableModel& model, int channel, int column,
                                     bool backward) {
    if (backward) {
        if (column > ColRx)
            return GridCell{channel, column - 1};
        if (channel > 1)
            return GridCell{channel - 1, ColName};
        return std::nullopt;
    }
    if (column < ColName)
        return GridCell{channel, column + 1};
    if (channel < model.channelCount())
        return GridCell{channel + 1, ColRx};
    return std::nullopt;
}

std::optional<GridCell> CellBelow(const ChannelTableModel& model, int channel, int column) {
    if (channel < model.channelCount())
        return GridCell{channel + 1, column};
    return std::nullopt;
}

void ClearCell(ChannelTableModel& model, int channel, int column, int language) {
    const ChannelChange step(model, {TextId::ClearStep, channel, channel, column});
    if (column == ColRx) {
        model.clearChannel(channel);
        return;
    }
    if (column == ColName) {
        model.setText(channel, column, QString());
        return;
    }
    const bool withoutTx = model.text(channel, ColTx).isEmpty();
    if (model.isEmpty(channel) || column == ColChannel || (column == ColEnc && withoutTx))
        return;
    const ChannelTexts fresh = NewChannelTexts(model.text(channel, ColRx), language);
    model.setText(channel, column, fresh[column]);
    if (column == ColTx && model.text(channel, ColEnc).isEmpty())
        model.setText(channel, ColEnc, fresh[ColEnc]);
}

namespace {

// The cells of channels from to last in a column take the text by the column's rules, inside
// the step of whoever calls.
bool fillCells(ChannelTableModel& model, const AppState& state, int from, int last, int column,
               const QString& text) {
    const bool typedText = column == ColRx || column == ColTx || column == ColName;
    const bool listEntry = ListEntries(column, state.languageIndex).contains(text);
    bool outOfRange = false;
    for (int n = from; n <= last; ++n) {
        if (typedText) {
            if (column != ColTx || !model.isEmpty(n))
                outOfRange |= CommitTypedText(model, state, n, column, text);
        } else if (listEntry && !model.isEmpty(n) &&
                   EditorForCell(model, n, column) != CellEditor::None) {
            CommitListEntry(model, n, column, text);
        }
    }
    return outOfRange;
}

} // namespace

bool FillChannels(ChannelTableModel& model, const AppState& state, int first, int last, int column,
                  const QString& text) {
    const TextId textId = first == last ? TextId::EditStep : TextId::FillStep;
    const ChannelChange step(model, {textId, first, last, column});
    return fillCells(model, state, first, last, column, text);
}

bool FillDown(ChannelTableModel& model, const AppState& state, int first, int last, int column) {
    const ChannelChange step(model, {TextId::FillDownStep, first, last, column});
    return fillCells(model, state, first + 1, last, column, model.text(first, column));
}

QString DeleteQuestion(const ChannelTableModel& model, int first, int last, int language) {
    int programmed = 0;
    for (int n = first; n <= last; ++n)
        programmed += model.isEmpty(n) ? 0 : 1;
    if (programmed == 0)
        return QString();
    if (first == last)
        return FormatText(TextId::DeleteProgrammedChannel, language, {QString::number(first)});
    return FormatText(TextId::DeleteProgrammedChannels, language,
                      {ChannelRangeText(first, last), QString::number(programmed)});
}

} // namespace kvm2
