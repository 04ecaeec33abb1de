#include "storage/datafile.h"

#include "storage/compressor.h"

#include <QByteArrayView>
#include <QFile>
#include <QSaveFile>

#include <utility>

namespace kvm2 {

namespace {

constexpr QByteArrayView Signature("SLQFEO");
constexpr int HeaderSize = 16;
constexpr char HeaderFill = char(0xFF);
static_assert(HeaderSize + RadioImage::Size == PlainFormSize);

} // namespace

QByteArray BuildPlainForm(const RadioImage& image) {
    QByteArray plain;
    plain.reserve(PlainFormSize);
    plain.append(Signature);
    plain.append(HeaderSize - Signature.size(), HeaderFill);
    plain.append(reinterpret_cast<const char*>(image.data()), RadioImage::Size);
    return plain;
}

bool EncodeDataFile(const RadioImage& image, QByteArray& fileBytes) {
    QByteArray bytes = BuildPlainForm(image);
    if (!CompressData(bytes))
        return false;
    fileBytes = std::move(bytes);
    return true;
}

WriteResult SaveFileBytes(const QString& path, const QByteArray& bytes) {
    WriteResult result;
    // QSaveFile writes a temporary file and renames it over the target in commit(), so a
    // failure before that leaves the old file as it was; leaving without commit() discards the
    // temporary file.
    QSaveFile file(path);
    // Unbuffered: QFile takes a short write (full disk, file size limit) for success, and a
    // buffered write would only meet it inside commit(), which then renames the truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.errorText = file.errorString();
        return result;
    }
    // Writing the rest again after a short write makes the system report why it stopped.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 count = file.write(bytes.constData() + done, bytes.size() - done);
        if (count <= 0) {
            result.errorText = file.errorString();
            return result;
        }
        done += count;
    }
    if (!file.commit()) {
        result.errorText = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult WriteDataFile(const QString& path, const RadioImage& image) {
    WriteResult result;
    QByteArray bytes;
    if (!EncodeDataFile(image, bytes)) {
        result.errorText = QStringLiteral(
            "The data cannot be saved: it would need more than 255 compression passes.");
        return result;
    }
    return SaveFileBytes(path, bytes);
}

LoadResult LoadDataFile(const QString& path) {
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = LoadStatus::ReadError;
        result.errorText = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = LoadStatus::ReadError;
        result.errorText = file.errorString();
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = LoadStatus::Empty;
        return result;
    }
    return DecodeDataFile(bytes);
}

LoadResult DecodeDataFile(const QByteArray& fileBytes) {
    LoadResult result;
    result.status = LoadStatus::IncorrectFileType;
    QByteArray plain = fileBytes;
    // The ten fill bytes after the signature are not checked: files whose fill differs load.
    if (!DecompressData(plain) || plain.size() != PlainFormSize || !plain.startsWith(Signature))
        return result;
    result.image.assign(plain.sliced(HeaderSize));
    result.status = LoadStatus::Ok;
    return result;
}

} // namespace kvm2
