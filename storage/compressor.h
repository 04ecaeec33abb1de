#pragma once

#include <QByteArray>

namespace kvm2 {

/// One compression pass: removes every occurrence of the most frequent byte value. Returns
/// false, leaving the buffer unchanged, when the pass does not pay (the caller then stops).
bool CompressPass(QByteArray& buffer);

/// Repeated passes followed by the pass-count byte. False (buffer unchanged) when more than
/// 255 passes would be needed, which one count byte cannot hold.
bool CompressData(QByteArray& buffer);

/// Largest output a single decompression pass may produce; a valid data file stays far below.
constexpr qsizetype MaxDecompressedSize = 1024 * 1024;

/// Undoes one pass. False (buffer unchanged) on any inconsistency: a cursor past the end,
/// a negative or oversized output length.
bool DecompressPass(QByteArray& buffer);

/// Undoes CompressData: reads the pass count from the last byte and runs that many passes.
bool DecompressData(QByteArray& buffer);

} // namespace kvm2
