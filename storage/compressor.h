#pragma once

#include <QByteArray>

namespace kvm2 {

/// One compression pass: removes every occurrence of the most frequent byte value (the highest
/// value on a tie). Returns false, leaving the buffer unchanged, when the pass does not pay:
/// its output would be more than one byte longer than its input and the value occurs fewer
/// than 1100 times.
bool CompressPass(QByteArray& buffer);

/// Repeated passes followed by the pass-count byte. False (buffer unchanged) when more than
/// 255 passes would be needed, which one count byte cannot hold.
bool CompressData(QByteArray& buffer);

/// Largest output a single decompression pass may produce; a valid data file stays far below.
constexpr qsizetype MaxDecompressedSize = 1024 * 1024;

/// Undoes one pass. False (buffer unchanged) on any inconsistency: a cursor past the end,
/// a negative or oversized output length, a zero or unused code byte.
bool DecompressPass(QByteArray& buffer);

/// Undoes CompressData: reads the pass count from the last byte and runs that many passes.
/// False (buffer unchanged) for an empty buffer or when any pass fails.
bool DecompressData(QByteArray& buffer);

} // namespace kvm2
