#include "channels/channelrules.h"

#include "channels/channelmodel.h"
#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <algorithm>

namespace kvm2 {

namespace {

constexpr qint64 TenHzPerMHz = 100000;

} // namespace

bool IsFrequencyCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

QChar NameCharacter(QChar c) {
    const QChar upper = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
    return NameCharset::code(upper) == NameCharset::NoCharacter ? QChar() : upper;
}

int StartColumn(const ChannelTableModel& model, int channel, int column) {
    if (model.isEmpty(channel))
        return ColRx;
    if (column == ColEnc && model.text(channel, ColTx).isEmpty())
        return ColTx;
    return column;
}

CellEditor EditorForCell(const ChannelTableModel& model, int channel, int column) {
    switch (column) {
    case ColRx:
    case ColTx:
        return CellEditor::Frequency;
    case ColName:
        return CellEditor::Name;
    case ColDec:
    case ColEnc:
        return model.text(channel, column).isEmpty() ? CellEditor::None : CellEditor::ToneList;
    case ColWide:
    case ColScan:
    case ColBcl:
    case ColVox:
        return CellEditor::TwoWordList;
    case ColPower:
    case ColBeatShift:
    case ColOption:
        return CellEditor::ThreeWordList;
    default:
        return CellEditor::None;
    }
}

QString CellAllows(int column, const AppState& state, int language) {
    switch (column) {
    case ColRx:
    case ColTx:
        return FormatText(TextId::CellAllowsFrequency, language,
                          {FormatFrequency(qint64(state.bandLowerMHz) * 100000),
                           FormatFrequency(qint64(state.bandUpperMHz) * 100000)});
    case ColDec:
    case ColEnc:
        return FormatText(TextId::CellAllowsTone, language,
                          {ToneText(Tone::None, language), ToneText(Tone::FirstCtcss, language),
                           ToneText(Tone::LastCtcss, language), ToneText(Tone::FirstDcs, language),
                           ToneText(Tone::FirstInvertedDcs - 1, language),
                           ToneText(Tone::FirstInvertedDcs, language),
                           ToneText(Tone::Count - 1, language)});
    case ColName:
        return ColumnTip(ColName, language);
    default:
        return ListEntries(column, language).join(LoadText(TextId::ListSeparator, language));
    }
}

QString ColumnTip(int column, int language) {
    static constexpr TextId tips[GridColumnCount] = {
        TextId::TipColChannel,   TextId::TipColRx,    TextId::TipColTx,   TextId::TipColDec,
        TextId::TipColEnc,       TextId::TipColPower, TextId::TipColWide, TextId::TipColScan,
        TextId::TipColBeatShift, TextId::TipColBcl,   TextId::TipColVox,  TextId::TipColOption,
        TextId::TipColName};
    return column >= 0 && column < GridColumnCount ? LoadText(tips[column], language) : QString();
}

QStringList ListEntries(int column, int language) {
    if (column == ColDec || column == ColEnc)
        return ToneTable(language);
    return ChannelWords::listEntries(column, language);
}

int ListEntry(int column, const QString& text, int language) {
    const QStringList entries = ListEntries(column, language);
    if (entries.size() == 2)
        return entries.at(0) == text ? 0 : 1;
    return int(entries.indexOf(text));
}

std::optional<TypedStart> StartTyping(const ChannelTableModel& model, int channel, int column,
                                      QChar typed) {
    if (column == ColName) {
        const QChar nameChar = NameCharacter(typed);
        if (nameChar.isNull())
            return std::nullopt;
        return TypedStart{column, nameChar};
    }
    if (!IsFrequencyCharacter(typed))
        return std::nullopt;
    if (column == ColTx && model.isEmpty(channel))
        return TypedStart{ColRx, typed};
    if (column != ColRx && column != ColTx)
        return std::nullopt;
    return TypedStart{column, typed};
}

std::optional<GridCell> CellAfterEnter(const ChannelTableModel& model, int channel, int column) {
    if (column == ColName) {
        if (channel < model.channelCount())
            return GridCell{channel + 1, ColRx};
        return std::nullopt;
    }
    if (column == ColDec && model.text(channel, ColTx).isEmpty())
        return GridCell{channel, ColPower};
    return GridCell{channel, column + 1};
}

CheckedFrequency CheckFrequency(const QString& typed, int column, const QString& rowRxText,
                                const AppState& state) {
    const double mhz = NumericValue(typed);
    if (mhz > state.bandUpperMHz)
        return {FormatFrequency(qint64(state.bandUpperMHz) * TenHzPerMHz), true};
    if (mhz < state.bandLowerMHz)
        return {FormatFrequency(qint64(state.bandLowerMHz) * TenHzPerMHz), true};
    return {RoundFrequency(typed, column, rowRxText), false};
}

ChannelTexts NewChannelDefaults(const ChannelTexts& row, const QString& rx, int language) {
    ChannelTexts texts = NewChannelTexts(rx, language);
    texts[ColName] = row[ColName];
    return texts;
}

QString NameText(const QString& typed) {
    QString name;
    for (QChar c : typed)
        if (const QChar nameChar = NameCharacter(c); !nameChar.isNull())
            name += nameChar;
    return name;
}

bool CommitTypedText(ChannelTableModel& model, const AppState& state, int channel, int column,
                     const QString& typed) {
    const ChannelChange step(model, {TextId::EditStep, channel, channel, column});
    if (typed.isEmpty()) {
        if (column == ColRx)
            model.clearChannel(channel);
        else if (column == ColTx)
            model.setText(channel, ColEnc, QString());
        model.setText(channel, column, typed);
        return false;
    }
    if (column == ColName) {
        model.setText(channel, column, NameText(typed));
        return false;
    }
    const int language = state.languageIndex;
    const CheckedFrequency frequency =
        CheckFrequency(typed, column, model.text(channel, ColRx), state);
    if (column == ColRx && model.text(channel, ColDec).isEmpty())
        model.setTexts(channel, NewChannelDefaults(model.texts(channel), frequency.text, language));
    else if (column == ColTx && model.text(channel, ColEnc).isEmpty())
        model.setText(channel, ColEnc, ToneText(Tone::None, language));
    model.setText(channel, column, frequency.text);
    return frequency.outOfRange;
}

void CommitListEntry(ChannelTableModel& model, int channel, int column, const QString& entry) {
    const ChannelChange step(model, {TextId::EditStep, channel, channel, column});
    model.setText(channel, column, entry);
}

bool MoveChannel(ChannelTableModel& model, int channel, int offset) {
    const int other = channel + offset;
    const int count = model.channelCount();
    if (channel < 1 || channel > count || other < 1 || other > count)
        return false;
    const ChannelChange step(
        model, {offset < 0 ? TextId::MoveUpStep : TextId::MoveDownStep, channel, channel});
    model.swapChannels(channel, other);
    return true;
}

void EmptyChannels(ChannelTableModel& model, int first, int last, Emptying emptying) {
    const bool cut = emptying == Emptying::Cut;
    const TextId textId = first == last ? (cut ? TextId::CutStep : TextId::DeleteStep)
                                        : (cut ? TextId::CutRangeStep : TextId::DeleteRangeStep);
    const ChannelChange step(model, {textId, first, last});
    for (int n = first; n <= last; ++n)
        model.clearChannel(n);
}

PastePlan PlanPaste(const ChannelTableModel& model, const ClipboardChannels& clipboard, int first,
                    int language) {
    PastePlan plan;
    plan.first = first;
    if (!clipboard.ok || clipboard.channels.isEmpty()) {
        if (clipboard.error.isEmpty())
            plan.messages.append(
                {PasteMessage::NoChannels, LoadText(TextId::NoChannelsToPaste, language)});
        else
            plan.messages.append({PasteMessage::TextNotPasted,
                                  LoadText(TextId::TextNotPasted, language).arg(clipboard.error)});
        return plan;
    }
    const int offered = int(clipboard.channels.size());
    const int room = model.channelCount() - first + 1;
    plan.count = std::min(offered, room);
    if (offered > room)
        plan.messages.append(
            {PasteMessage::OnlySomeFit,
             LoadText(TextId::OnlySomeFit, language).arg(room).arg(offered).arg(first)});
    for (int n = first; n <= plan.last(); ++n)
        plan.replaced += model.isEmpty(n) ? 0 : 1;
    if (plan.replaced > 0)
        plan.messages.append(
            {PasteMessage::ReplacesProgrammed,
             LoadText(TextId::ReplaceProgrammed, language).arg(plan.replaced).arg(first)});
    plan.channels = clipboard.channels.mid(0, plan.count);
    return plan;
}

void PasteChannels(ChannelTableModel& model, const PastePlan& plan) {
    const ChannelChange step(model, {plan.count == 1 ? TextId::PasteStep : TextId::PasteRangeStep,
                                     plan.first, plan.last()});
    for (int i = 0; i < plan.count; ++i) {
        const ChannelTexts& texts = plan.channels[i];
        if (texts[ColRx].isEmpty())
            model.clearChannel(plan.first + i);
        else
            model.setTexts(plan.first + i, texts);
    }
}

} // namespace kvm2
