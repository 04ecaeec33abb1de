#pragma once

#include "core/channelrecord.h"
#include "core/radioimage.h"

namespace kvm2 {

/// Linear image address of byte 0 of channel n (1-128).
int ChannelAddress(int n);

/// Channel n's 14 record bytes as a record; an erased record (byte 0 = 0xFF) is empty.
ChannelRecord DecodeChannel(const RadioImage& image, int n);

/// Writes channel n's record. Bits the record has no field for keep what the image holds;
/// the raster is the one of the Rx frequency, and a decode tone without encode tone is sent
/// with 67.0 Hz, as the record bytes have no form for it.
void EncodeChannel(RadioImage& image, int n, const ChannelRecord& record);

} // namespace kvm2
