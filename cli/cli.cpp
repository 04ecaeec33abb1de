#include "cli/cli.h"

#include "storage/datafile.h"

#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kvm2::cli {

namespace {

bool writeStream(FILE* stream, const QByteArray& bytes) {
#ifdef Q_OS_WIN
    // The CSV carries its own CRLF line ends; text mode would double the CR.
    _setmode(_fileno(stream), _O_BINARY);
#endif
    QFile out;
    if (!out.open(stream, QIODevice::WriteOnly))
        return false;
    return out.write(bytes) == bytes.size() && out.flush();
}

} // namespace

bool WriteOut(const QByteArray& bytes) {
    return writeStream(stdout, bytes);
}

void WriteErr(const QString& text) {
    writeStream(stderr, text.toUtf8());
}

bool StandardErrorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void ReportError(const QString& subject, const QString& message) {
    WriteErr(QStringLiteral("kvm2-cli: %1: %2\n").arg(subject, message));
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportError(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const WriteResult written = SaveFileBytes(path, bytes);
    if (!written.ok)
        ReportError(path, written.errorText);
    return written.ok;
}

bool LoadImage(const QString& path, RadioImage& image) {
    const LoadResult result = LoadDataFile(path);
    switch (result.status) {
    case LoadStatus::Ok:
        image = result.image;
        return true;
    case LoadStatus::IncorrectFileType:
        ReportError(path, QStringLiteral("Incorrect File Type."));
        return false;
    case LoadStatus::Empty:
        ReportError(path, QStringLiteral("the file is empty, not a data file"));
        return false;
    case LoadStatus::ReadError:
        break;
    }
    ReportError(path, result.errorText.isEmpty() ? QStringLiteral("the file cannot be read")
                                                 : result.errorText);
    return false;
}

bool SaveImage(const QString& path, const RadioImage& image) {
    const WriteResult result = WriteDataFile(path, image);
    if (!result.ok)
        ReportError(path, result.errorText.isEmpty() ? QStringLiteral("the file cannot be written")
                                                     : result.errorText);
    return result.ok;
}

} // namespace kvm2::cli
