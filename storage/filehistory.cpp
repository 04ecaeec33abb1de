#include "storage/filehistory.h"

#include "storage/regkeys.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace kvm2 {

namespace {

// Kept where the other settings are, one value per entry: a registry value holds a limited
// length of text, which six long paths together could pass.
QString RecentValueName(int slot) {
    return QStringLiteral("RecentFile%1").arg(slot + 1);
}

QString FolderValueName(FileKind kind) {
    return kind == FileKind::Data ? QStringLiteral("DataFolder") : QStringLiteral("CsvFolder");
}

bool SameFile(const QString& a, const QString& b) {
    const auto normal = [](const QString& path) {
        return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    };
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    return normal(a).compare(normal(b), sensitivity) == 0;
}

void WriteRecentDataFiles(const QStringList& files) {
    for (int slot = 0; slot < RecentFileLimit; ++slot)
        // A settings store that cannot be written leaves the old values; nothing to tell the user.
        WriteProgramSetting(RecentValueName(slot), files.value(slot));
}

} // namespace

QStringList WithRecentFile(const QStringList& list, const QString& path) {
    QStringList files = list;
    files.removeIf([&](const QString& file) { return SameFile(file, path); });
    files.prepend(path);
    return files.mid(0, RecentFileLimit);
}

QStringList RecentDataFiles() {
    QStringList files;
    for (int slot = 0; slot < RecentFileLimit; ++slot) {
        const QString file = ReadProgramSetting(RecentValueName(slot));
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

void AddRecentDataFile(const QString& path) {
    // A name relative to the folder the program was started in means nothing from elsewhere.
    WriteRecentDataFiles(WithRecentFile(
        RecentDataFiles(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void RemoveRecentDataFile(const QString& path) {
    QStringList files = RecentDataFiles();
    files.removeIf([&](const QString& file) { return SameFile(file, path); });
    WriteRecentDataFiles(files);
}

QString StartFolder(FileKind kind) {
    const QString remembered = ReadProgramSetting(FolderValueName(kind));
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? QDir::toNativeSeparators(documents)
                                        : QDir::toNativeSeparators(QDir::homePath());
}

void RememberFolder(FileKind kind, const QString& filePath) {
    const QString folder = QFileInfo(QDir::fromNativeSeparators(filePath)).absolutePath();
    WriteProgramSetting(FolderValueName(kind), QDir::toNativeSeparators(folder));
}

QString ProposedPath(FileKind kind, const QString& name) {
    const QString plain = QDir::fromNativeSeparators(name);
    if (QDir::isAbsolutePath(plain))
        return name;
    return QDir::toNativeSeparators(
        QDir(QDir::fromNativeSeparators(StartFolder(kind))).filePath(plain));
}

} // namespace kvm2
