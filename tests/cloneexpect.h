#pragma once

// What a full read or write over the clone protocol leaves behind, worked out independently of
// the session code so the radio tests can compare whole images.

#include "core/channelcodec.h"
#include "core/radioimage.h"

#include <QString>

#include <set>

namespace kvm2::test {

/// Image addresses a read fetches: the channel records and rows 0xE9, 0xEB, 0xEC.
inline std::set<int> ReadAddresses() {
    std::set<int> addresses;
    for (int n = 1; n <= ChannelCount; ++n)
        for (int k = 0; k < ChannelRecordSize; ++k)
            addresses.insert(ChannelAddress(n) + k);
    for (int a = 0xE90; a <= 0xE9F; ++a)
        addresses.insert(a);
    for (int a = 0xEB0; a <= 0xECF; ++a)
        addresses.insert(a);
    return addresses;
}

/// Image addresses a write sends from the transfer copy: the first 256 bytes of each 512-byte
/// block 0x000-0xC00, row 0xE00, channel 128's tail 0xE10-0xE1B and row 0xE90.
inline std::set<int> WrittenAddresses() {
    std::set<int> addresses;
    for (int block = 0; block < 0xE00; block += 0x200)
        for (int a = block; a < block + 0x100; ++a)
            addresses.insert(a);
    for (int a = 0xE00; a <= 0xE1B; ++a)
        addresses.insert(a);
    for (int a = 0xE90; a <= 0xE9F; ++a)
        addresses.insert(a);
    return addresses;
}

/// What a read of the radio's memory makes of the image before it.
inline RadioImage ExpectedRead(const RadioImage& before, const RadioImage& radio) {
    RadioImage expected = before;
    for (const int a : ReadAddresses())
        expected.set(a, radio.at(a));
    return expected;
}

/// What the radio's memory holds after a write of the transfer copy, the fixed bytes at
/// 0xED3 included.
inline RadioImage ExpectedWrite(const RadioImage& radioBefore, const RadioImage& copy) {
    RadioImage expected = radioBefore;
    for (const int a : WrittenAddresses())
        expected.set(a, copy.at(a));
    expected.set(0xED3, 0x09);
    expected.set(0xED4, 0x0A);
    expected.set(0xED5, 0x1B);
    return expected;
}

/// "" when equal, else the first address that differs.
inline QString FirstDifference(const RadioImage& actual, const RadioImage& expected) {
    for (int a = 0; a < RadioImage::Size; ++a)
        if (actual.at(a) != expected.at(a))
            return QStringLiteral("first difference at 0x%1: 0x%2, expected 0x%3")
                .arg(a, 3, 16, QLatin1Char('0'))
                .arg(actual.at(a), 2, 16, QLatin1Char('0'))
                .arg(expected.at(a), 2, 16, QLatin1Char('0'));
    return QString();
}

} // namespace kvm2::test
