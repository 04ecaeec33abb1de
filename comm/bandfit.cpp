#include "comm/bandfit.h"

#include "core/channeltext.h"
#include "core/modelbands.h"
#include "core/texts.h"
#include "core/textvalue.h"

#include <algorithm>
#include <cmath>

namespace kvm2 {

GridFrequencies ImageFrequencies(const RadioImage& image) {
    GridFrequencies grid;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelTexts texts = DecodeChannelTexts(image, n, English);
        grid.rx[n - 1] = texts[ColRx];
        grid.tx[n - 1] = texts[ColTx];
    }
    return grid;
}

RadioImage BuildTransferCopy(const RadioImage& image,
                             const std::array<QString, ChannelCount>& rxTexts) {
    RadioImage copy = image;
    const bool noChannel = std::all_of(rxTexts.cbegin(), rxTexts.cend(),
                                       [](const QString& text) { return text.isEmpty(); });
    // Work mode lives in bits 1-0; the whole byte is set, selecting VFO mode.
    if (noChannel)
        copy.set(ImageAddress::FeatureRow + 1, 0x00);
    return copy;
}

BandFit FitTransferCopyToBand(RadioImage& copy, const GridFrequencies& grid, int lower, int upper) {
    BandFit fit;
    fit.lower = lower;
    fit.upper = upper;
    // Whole MHz against limits in 100 kHz units: mhz < lower / 10 exactly when 10 * mhz < lower.
    const auto outside = [lower, upper](const QString& text) {
        const double mhz = std::floor(NumericValue(text));
        return BandLimitUnitsPerMHz * mhz < lower || BandLimitUnitsPerMHz * mhz > upper;
    };
    for (int n = 1; n <= ChannelCount; ++n) {
        const int address = ChannelAddress(n);
        if (outside(grid.rx[n - 1])) {
            for (int k = 0; k < ChannelRecordSize; ++k)
                copy.set(address + k, RadioImage::Erased);
            if (!grid.rx[n - 1].isEmpty())
                fit.sentEmpty.append(n);
        } else if (outside(grid.tx[n - 1])) {
            copy.set(address + 3, 0x00);
            copy.set(address + 4, 0x00);
            copy.set(address + 5, copy.at(address + 5) | 0xC0);
            fit.transmitOnReceive.append(n);
        }
    }
    return fit;
}

QStringList BandFitMessages(const BandFit& fit, int language) {
    QStringList lines;
    const auto say = [&](const QList<int>& channels, TextId manyText, TextId oneText) {
        if (channels.isEmpty())
            return;
        QStringList numbers;
        for (const int n : channels)
            numbers.append(QString::number(n));
        lines.append(LoadText(channels.size() == 1 ? oneText : manyText, language)
                         .arg(QString::number(channels.size()), BandLimitText(fit.lower),
                              BandLimitText(fit.upper), numbers.join(QStringLiteral(", "))));
    };
    say(fit.sentEmpty, TextId::SentEmpty, TextId::OneSentEmpty);
    say(fit.transmitOnReceive, TextId::TransmitOnReceive, TextId::OneTransmitOnReceive);
    return lines;
}

bool PlausibleBandLimits(int lower, int upper) {
    // Limits outside the frequencies any radio of the family covers, or the wrong way round,
    // come from a garbled answer: fitting the data to them would empty every channel.
    return lower >= LowestBandMHz * BandLimitUnitsPerMHz &&
           upper <= HighestBandMHz * BandLimitUnitsPerMHz && lower < upper;
}

QString BandLimitText(int limit) {
    return QString::number(double(limit) / BandLimitUnitsPerMHz, 'f', 1);
}

} // namespace kvm2
