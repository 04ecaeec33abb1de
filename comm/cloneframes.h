#pragma once

#include "core/clonedirection.h"
#include "core/message.h"
#include "core/radioimage.h"

#include <QByteArray>

namespace kvm2 {

/// The image bytes one step of a clone moves.
struct DataStep {
    int imageAddress = 0;
    int count = 0;
};

/// The step that sends "DONE": 131 for a read, 117 for a write. A write's step 114 sends the
/// last 12 bytes of channel 128 (0xE10-0xE1B), which the 16-byte rows of the other steps miss;
/// without it channel 128 would keep stale bytes 2-13 in the radio.
int FinalStep(CloneDirection direction);
/// The frame sent at a step 0 to FinalStep; a write takes its data from the transfer copy.
QByteArray CloneFrame(CloneDirection direction, int step, const RadioImage& transferCopy);
/// The number of answer bytes a step waits for; 0 for "DONE".
int ReplyLength(CloneDirection direction, int step);
/// Where the data of a read step 1 to FinalStep - 1 goes in the image: the answer's bytes
/// after its Ack.
DataStep ReadStep(int step);
/// What a step moves, for messages: "the read of channel 57".
Message CloneStepName(CloneDirection direction, int step);

} // namespace kvm2
