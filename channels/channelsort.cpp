#include "channels/channelsort.h"

#include "channels/channelmodel.h"
#include "core/channeltext.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <tuple>
#include <vector>

namespace kvm2 {

namespace {

struct SortedRow {
    ChannelTexts texts;
    ChannelRecord record;
};

// Where a tone stands among the others: none, CTCSS tones, DCS codes.
std::tuple<int, int, bool> toneRank(const SquelchTone& tone) {
    return {int(tone.kind), tone.isNone() ? 0 : tone.value, tone.inverted};
}

bool hasValue(const ChannelRecord& record, SortKey key) {
    switch (key) {
    case SortKey::TxFreq:
    case SortKey::Enc:
        return record.hasTx;
    case SortKey::Name:
        return !record.name.isEmpty();
    default:
        return true;
    }
}

} // namespace

int SortKeyColumn(SortKey key) {
    switch (key) {
    case SortKey::RxFreq:
        return ColRx;
    case SortKey::TxFreq:
        return ColTx;
    case SortKey::Name:
        return ColName;
    case SortKey::Dec:
        return ColDec;
    case SortKey::Enc:
        return ColEnc;
    case SortKey::Power:
        return ColPower;
    }
    return ColRx;
}

std::optional<SortKey> SortKeyForColumn(int column) {
    for (SortKey key : SortKeys)
        if (SortKeyColumn(key) == column)
            return key;
    return std::nullopt;
}

void SortChannels(ChannelTableModel& model, int first, int last, SortKey key, Qt::SortOrder order,
                  int language) {
    std::vector<SortedRow> valued;
    std::vector<SortedRow> rest;
    std::vector<SortedRow> empty;
    for (int n = first; n <= last; ++n) {
        SortedRow row{model.texts(n), ChannelTextsToRecord(model.texts(n), language)};
        if (row.record.empty)
            empty.push_back(std::move(row));
        else if (hasValue(row.record, key))
            valued.push_back(std::move(row));
        else
            rest.push_back(std::move(row));
    }

    QCollator collator{QLocale(QLocale::English)};
    collator.setNumericMode(true);
    const auto less = [key, &collator](const ChannelRecord& a, const ChannelRecord& b) {
        switch (key) {
        case SortKey::RxFreq:
            return a.rxFreq < b.rxFreq;
        case SortKey::TxFreq:
            return a.txFreq < b.txFreq;
        case SortKey::Name:
            return collator.compare(a.name, b.name) < 0;
        case SortKey::Dec:
            return toneRank(a.decTone) < toneRank(b.decTone);
        case SortKey::Enc:
            return toneRank(a.encTone) < toneRank(b.encTone);
        case SortKey::Power:
            return a.txPower < b.txPower;
        }
        return false;
    };
    // Stable either way round, so that equal channels keep their order in both.
    std::stable_sort(valued.begin(), valued.end(),
                     [&less, order](const SortedRow& a, const SortedRow& b) {
                         return order == Qt::AscendingOrder ? less(a.record, b.record)
                                                            : less(b.record, a.record);
                     });

    const ChannelChange step(model, {TextId::SortStep, first, last, SortKeyColumn(key)});
    int n = first;
    for (const std::vector<SortedRow>* group : {&valued, &rest, &empty})
        for (const SortedRow& row : *group)
            model.setTexts(n++, row.texts);
}

} // namespace kvm2
