#pragma once

#include "core/message.h"
#include "core/radioimage.h"

#include <QList>
#include <QString>

namespace kvm2 {

/// What the radio, read back after a write, holds other than what the write sent.
struct VerifyResult {
    QList<int> channels;         ///< channels whose 14-byte record differs, ascending
    bool settingsDiffer = false; ///< the settings row 0xE90-0xE9F ("optional features")
    bool verified() const { return channels.isEmpty() && !settingsDiffer; }
};

/// Compares the channel records and the settings row of the data a write sent (its transfer
/// copy, as fitted to the radio's band) with what a read after it brought back. The rows a
/// write does not send are not compared.
VerifyResult VerifyDifferences(const RadioImage& sent, const RadioImage& readBack);
/// The differences for messages: "channels 5, 9; optional features". Empty when verified.
Message VerifyDifferenceList(const VerifyResult& result);

/// Whether a write in the window reads the radio back afterwards (settings value VerifyWrite;
/// on unless it was turned off).
bool VerifyWriteSetting();
/// Remembers the window's choice for the next write.
void StoreVerifyWriteSetting(bool verify);
/// "VerifyWrite", the settings value under the program key.
QString VerifyWriteValueName();

} // namespace kvm2
