#include "shell/channelprinter.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <utility>

namespace kvm2 {

namespace {

TextTable ProgrammedChannels(const RadioImage& image, int language) {
    TextTable table;
    for (const TextId id : GridHeaderTextIds)
        table.header.append(LoadText(id, language));
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelRecord channel = DecodeChannel(image, n);
        if (channel.empty)
            continue;
        const ChannelTexts texts = ChannelRecordToTexts(channel, language);
        QStringList row;
        row.append(QString::number(n));
        for (int column = ColRx; column < GridColumnCount; ++column)
            row.append(texts[column]);
        table.rows.append(row);
    }
    return table;
}

} // namespace

ChannelPrinter::ChannelPrinter(const RadioImage& image, int language, QString title, QDate date)
    : TablePrinter(std::move(title), date, {ProgrammedChannels(image, language)}) {}

} // namespace kvm2
