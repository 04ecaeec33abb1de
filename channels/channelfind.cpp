#include "channels/channelfind.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace kvm2 {

namespace {

constexpr std::array<int, 5> SearchedColumns = {ColRx, ColTx, ColDec, ColEnc, ColName};
constexpr int TenHzDecimals = 5; // a frequency in MHz has five decimals to 10 Hz

// The frequencies a typed number stands for: those that begin with its digits.
std::optional<std::pair<qint64, qint64>> frequenciesOf(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(\\d{1,4})(?:\\.(\\d{0,5}))?$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString decimals = match.captured(2);
    qint64 span = 1;
    for (qsizetype i = decimals.size(); i < TenHzDecimals; ++i)
        span *= 10;
    qint64 from = match.captured(1).toLongLong();
    for (int i = 0; i < TenHzDecimals; ++i)
        from *= 10;
    from += decimals.toLongLong() * span;
    return std::make_pair(from, from + span);
}

// A tone of the table named without regard to case, or a CTCSS tone by its whole hertz.
std::optional<SquelchTone> toneOf(const QString& text, int language) {
    const QStringList tones = ToneTable(language);
    for (int i = 0; i < int(tones.size()); ++i)
        if (tones.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return ToneAt(i);
    static const QRegularExpression hertz(QStringLiteral("^\\d{2,3}(\\.\\d)?$"));
    if (!hertz.match(text).hasMatch())
        return std::nullopt;
    const SquelchTone ctcss = SquelchTone::ctcss(int(RoundHalfAwayFromZero(text.toDouble() * 10)));
    return ToneIndex(ctcss) != Tone::None ? std::optional<SquelchTone>(ctcss) : std::nullopt;
}

} // namespace

FindQuery::FindQuery(const QString& text, int language)
    : text_(text.trimmed()), names_(QLocale(QLocale::English)), frequencies_(frequenciesOf(text_)),
      tone_(toneOf(text_, language)) {
    names_.setCaseSensitivity(Qt::CaseInsensitive);
}

bool FindQuery::nameHolds(const QString& name) const {
    for (qsizetype at = 0; at + text_.size() <= name.size(); ++at)
        if (names_.compare(name.mid(at, text_.size()), text_) == 0)
            return true;
    return false;
}

bool FindQuery::matches(const ChannelRecord& record, int column) const {
    if (isEmpty())
        return false;
    if (column == ColName)
        return nameHolds(record.name);
    if (record.empty || ((column == ColTx || column == ColEnc) && !record.hasTx))
        return false;
    const auto inRange = [this](qint64 frequency) {
        return frequencies_ && frequency >= frequencies_->first && frequency < frequencies_->second;
    };
    switch (column) {
    case ColRx:
        return inRange(record.rxFreq);
    case ColTx:
        return inRange(record.txFreq);
    case ColDec:
        return tone_ && record.decTone == *tone_;
    case ColEnc:
        return tone_ && record.encTone == *tone_;
    default:
        return false;
    }
}

std::optional<FindMatch> FindCell(const ChannelTableModel& model, const FindQuery& query,
                                  GridCell from, bool backward, int language) {
    if (query.isEmpty())
        return std::nullopt;
    // Cells in reading order, the grid's columns one after the other in each channel.
    const int cells = model.channelCount() * GridColumnCount;
    const int start = (from.channel - 1) * GridColumnCount + from.column;
    const int step = backward ? -1 : 1;
    int recordOf = 0;
    ChannelRecord record;
    for (int i = 1; i <= cells; ++i) {
        const int unwrapped = start + step * i;
        const int at = (unwrapped % cells + cells) % cells;
        const int channel = at / GridColumnCount + 1;
        const int column = at % GridColumnCount;
        if (std::find(SearchedColumns.begin(), SearchedColumns.end(), column) ==
            SearchedColumns.end())
            continue;
        if (recordOf != channel) {
            record = ChannelTextsToRecord(model.texts(channel), language);
            recordOf = channel;
        }
        if (query.matches(record, column))
            return FindMatch{{channel, column}, unwrapped < 0 || unwrapped >= cells};
    }
    return std::nullopt;
}

} // namespace kvm2
