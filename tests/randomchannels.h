#pragma once

// Seeded random memory images and grid rows for the codec's round-trip tests: the same seed
// gives the same bytes and texts on every machine and compiler, so their encodings can be
// compared against digests kept in tests/data.

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kvm2::test {

/// splitmix64: small, fast and fully specified, unlike the standard distributions.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A value in 0 .. bound-1.
    int below(int bound) { return int(next() % std::uint64_t(bound)); }
    std::uint8_t byte() { return std::uint8_t(next() & 0xFF); }

private:
    std::uint64_t state_;
};

/// 4096 random bytes; every fourth image has a quarter of its channels erased, so that both
/// empty and programmed records are common.
inline RadioImage RandomImage(std::uint64_t seed) {
    SeededRandom random(seed);
    RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        image.set(a, random.byte());
    if (seed % 4 == 0)
        for (int n = 1; n <= ChannelCount; n += 4)
            image.set(ChannelAddress(n), RadioImage::Erased);
    return image;
}

/// One of the texts a list offers in either language, or a text that is no word of it.
inline QString RandomWord(SeededRandom& random, int column) {
    const int pick = random.below(10);
    if (pick == 0)
        return QString();
    if (pick == 1)
        return QStringLiteral("Maybe");
    const QStringList words = ChannelWords::listEntries(column, pick < 6 ? English : Chinese);
    return words.at(random.below(int(words.size())));
}

inline QString RandomTone(SeededRandom& random) {
    switch (random.below(8)) {
    case 0:
        return QString();
    case 1:
        return LoadText(TextId::None, English);
    case 2:
        return LoadText(TextId::None, Chinese);
    case 3:
        return QStringLiteral("69.4");
    default:
        return ToneText(random.below(Tone::Count), English);
    }
}

inline QString RandomFrequency(SeededRandom& random) {
    switch (random.below(12)) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("abc");
    case 2:
        return QStringLiteral("145.0031");
    default: {
        const int step = random.below(2) == 0 ? 500 : 625;
        const qint64 tenHz = (10000000 + qint64(random.below(4500000 / step)) * step * 10);
        return FormatFrequency(tenHz);
    }
    }
}

inline QString RandomName(SeededRandom& random) {
    static const QString characters = NameCharset::characters() + QStringLiteral("a#");
    QString name;
    const int length = random.below(NameCharset::MaxLength + 1);
    for (int i = 0; i < length; ++i)
        name.append(characters.at(random.below(int(characters.size()))));
    return name;
}

/// A grid row as a user, a paste or an import could leave it: frequencies on and off the
/// raster, tones of the table and others, words of both languages and none, empty cells.
inline ChannelTexts RandomTexts(SeededRandom& random, int channel) {
    ChannelTexts t;
    t[ColChannel] = QString::number(channel);
    t[ColRx] = RandomFrequency(random);
    t[ColTx] = RandomFrequency(random);
    t[ColDec] = RandomTone(random);
    t[ColEnc] = RandomTone(random);
    for (int c = ColPower; c <= ColOption; ++c)
        t[c] = RandomWord(random, c);
    t[ColName] = RandomName(random);
    return t;
}

inline QByteArray ImageDigest(const RadioImage& image) {
    return QCryptographicHash::hash(image.toByteArray(), QCryptographicHash::Sha1).toHex();
}

} // namespace kvm2::test
