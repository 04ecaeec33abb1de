#pragma once

// Imported rows as the grid shows them, for comparing with grid texts.

#include "core/channeltext.h"
#include "storage/channelcsv.h"

namespace kvm2::test {

/// The row's record as grid texts in the language, its channel number in column 0.
inline ChannelTexts RowTexts(const ChannelCsvRow& row, int language = English) {
    ChannelTexts texts = ChannelRecordToTexts(row.record, language);
    texts[ColChannel] = QString::number(row.channel);
    return texts;
}

} // namespace kvm2::test
