#pragma once

// Grid texts of channels for the tests, in English.

#include "core/channeltext.h"

#include <QString>

namespace kvm2::test {

/// The texts a channel gets when its receive frequency is typed into an empty row: Tx = Rx, no
/// tones, high power, wide, in the scan list, every option off.
inline ChannelTexts NewChannelTexts(const QString& rx, const QString& name = QString()) {
    ChannelTexts t;
    t[ColRx] = t[ColTx] = rx;
    t[ColDec] = t[ColEnc] = QStringLiteral("None");
    t[ColPower] = QStringLiteral("High");
    t[ColWide] = QStringLiteral("Wide");
    t[ColScan] = QStringLiteral("Yes");
    t[ColBeatShift] = t[ColBcl] = t[ColVox] = t[ColOption] = QStringLiteral("Off");
    t[ColName] = name;
    return t;
}

} // namespace kvm2::test
