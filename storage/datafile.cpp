#include "storage/datafile.h"

#include "storage/compressor.h"

#include <QByteArrayView>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <utility>

namespace kvm2 {

namespace {

constexpr QByteArrayView Signature("SLQFEO");
constexpr int HeaderSize = 16;
constexpr char HeaderFill = char(0xFF);
static_assert(HeaderSize + RadioImage::Size == PlainFormSize);

// QSaveFile gives its temporary file the target's name and six random letters
// ("radio.dat.AbCdEf") and renames it over the target at the end; a run killed just before that
// leaves it behind. Before each save a marker beside the target lists the files of that form
// that are there already and the size to be written; the next save to the target finds the
// marker of a save that never finished and removes what that save left, and nothing else.
const QLatin1String markerEnd("end");
constexpr qint64 MaxMarkerSize = 64 * 1024;

QString markerPath(const QFileInfo& target) {
    return target.dir().filePath(u'.' + target.fileName() + QLatin1String(".kvm2-save"));
}

// The names beside the target that have the form of its temporary files.
QStringList temporaryLookAlikes(const QFileInfo& target) {
    const QRegularExpression form(u'^' + QRegularExpression::escape(target.fileName()) +
                                  QLatin1String("\\.[A-Za-z]{6}$"));
    QStringList names;
    QDirIterator entries(target.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        if (form.match(entries.fileName()).hasMatch())
            names << entries.fileName();
    }
    return names;
}

void writeMarker(const QFileInfo& target, qint64 size) {
    QFile marker(markerPath(target));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const QStringList lines =
        QStringList{QString::number(size)} + temporaryLookAlikes(target) + QStringList{markerEnd};
    marker.write((lines.join(u'\n') + u'\n').toUtf8());
}

// Removes what a save to the target that did not finish left beside it: the files of the
// temporary form that were not there when it began and are no larger than what it wrote. A
// marker cut short (the machine went down while writing it) removes nothing.
void removeUnfinishedSave(const QFileInfo& target) {
    QFile marker(markerPath(target));
    if (!marker.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(marker.read(MaxMarkerSize)).split(u'\n');
    marker.close();
    bool sized = false;
    const qint64 size = lines.value(0).toLongLong(&sized);
    if (sized && lines.size() >= 3 && lines.at(lines.size() - 2) == markerEnd &&
        lines.last().isEmpty()) {
        const QSet<QString> before(lines.begin() + 1, lines.end() - 2);
        for (const QString& name : temporaryLookAlikes(target)) {
            const QString path = target.dir().filePath(name);
            if (!before.contains(name) && QFileInfo(path).size() <= size)
                QFile::remove(path);
        }
    }
    marker.remove();
}

WriteResult saveThroughTemporaryFile(const QString& path, const QByteArray& bytes) {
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
    // QSaveFile writes beside the file a symbolic link points to.
    const QFileInfo given(path);
    const QFileInfo target = given.isSymLink() && given.exists()
                                 ? QFileInfo(given.canonicalFilePath())
                                 : QFileInfo(given.absoluteFilePath());
    removeUnfinishedSave(target);
    writeMarker(target, bytes.size());
    const WriteResult result = saveThroughTemporaryFile(path, bytes);
    QFile::remove(markerPath(target));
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

QByteArray ReadAtMost(QFile& file, qint64 limit) {
    if (!file.isSequential() && file.size() > limit)
        return file.read(limit + 1);
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    return bytes;
}

LoadResult LoadDataFile(const QString& path) {
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = LoadStatus::ReadError;
        result.errorText = file.errorString();
        result.reason = FileOpenFailure(path, result.errorText);
        return result;
    }
    const QByteArray bytes = ReadAtMost(file, MaxDataFileSize);
    if (file.error() != QFileDevice::NoError) {
        result.status = LoadStatus::ReadError;
        result.errorText = file.errorString();
        result.reason = result.errorText;
        return result;
    }
    if (bytes.size() > MaxDataFileSize) {
        result.status = LoadStatus::IncorrectFileType;
        result.reason =
            Message(TextId::DataFileTooLarge, {QString::number(MaxDataFileSize / 1024)});
        return result;
    }
    if (bytes.isEmpty()) {
        result.status = LoadStatus::Empty;
        result.reason = Message(TextId::EmptyDataFile);
        return result;
    }
    return DecodeDataFile(bytes);
}

LoadResult DecodeDataFile(const QByteArray& fileBytes) {
    LoadResult result;
    result.status = LoadStatus::IncorrectFileType;
    result.reason = Message(TextId::IncorrectFileType);
    QByteArray plain = fileBytes;
    // The ten fill bytes after the signature are not checked: files whose fill differs load.
    if (!DecompressData(plain) || plain.size() != PlainFormSize || !plain.startsWith(Signature))
        return result;
    result.image.assign(plain.sliced(HeaderSize));
    result.status = LoadStatus::Ok;
    result.reason = Message();
    return result;
}

Message FileOpenFailure(const QString& path, const QString& systemWords) {
    const QFileInfo file(path);
    if (!file.exists())
        return Message(TextId::FileMissing, {systemWords});
    if (file.isDir())
        return Message(TextId::FileIsFolder, {systemWords});
    if (!file.isReadable())
        return Message(TextId::FileNotReadable, {systemWords});
    return systemWords;
}

} // namespace kvm2
