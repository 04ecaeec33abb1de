#pragma once

#include "core/message.h"
#include "core/radioimage.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kvm2 {

constexpr int PlainFormSize = 4112;

/// The uncompressed form: "SLQFEO", ten 0xFF bytes, then the 4096 image bytes.
QByteArray BuildPlainForm(const RadioImage& image);

/// The exact bytes a data file of this image holds (plain form, compressed).
/// False when the compressor cannot store the pass count.
bool EncodeDataFile(const RadioImage& image, QByteArray& fileBytes);

struct WriteResult {
    bool ok = false;
    QString errorText; ///< the system's description of what failed, when !ok
};

/// Writes the image as a data file, replacing the file atomically: a failed write leaves any
/// existing file as it was.
WriteResult WriteDataFile(const QString& path, const RadioImage& image);
/// Replaces the file with the bytes, or leaves it as it was: written to a temporary file that
/// is renamed over it only when every byte reached the disk.
WriteResult SaveFileBytes(const QString& path, const QByteArray& bytes);

enum class LoadStatus {
    Ok,
    IncorrectFileType, ///< not a data file of this program ("Incorrect File Type.")
    ReadError,         ///< the file could not be opened or read; errorText says why
    Empty              ///< the file holds no bytes
};

struct LoadResult {
    LoadStatus status = LoadStatus::ReadError;
    RadioImage image;  ///< the file's image when status is Ok
    QString errorText; ///< the system's words when status is ReadError
    Message reason;    ///< why the file could not be loaded, for messages; empty when Ok
};

/// The largest data file read. The compressor keeps a pass only when it adds one byte at most,
/// and stores 255 passes at most, so no data file holds more than 4112 + 255 + 1 bytes; a
/// larger file is refused before it is read.
constexpr qint64 MaxDataFileSize = 16 * 1024;

/// Reads an open file to its end, but never more than limit + 1 bytes: enough to tell that it
/// is larger than limit, whatever it is (a huge file, a pipe, a device without end).
QByteArray ReadAtMost(QFile& file, qint64 limit);

/// Reads and checks a data file (decompression, 4112 bytes, signature).
LoadResult LoadDataFile(const QString& path);

/// The same checks on a file's bytes already in memory.
LoadResult DecodeDataFile(const QByteArray& fileBytes);

/// Why the file at path could not be opened, for messages: the system's words (systemWords),
/// which a missing file, a folder and a file this account may not read have in the user's
/// language.
Message FileOpenFailure(const QString& path, const QString& systemWords);

} // namespace kvm2
