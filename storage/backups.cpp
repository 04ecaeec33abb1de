#include "storage/backups.h"

#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvm2 {

namespace {

QString KindText(BackupKind kind) {
    return kind == BackupKind::Read ? QStringLiteral("read") : QStringLiteral("before write");
}

// Hyphens in the time, as Windows allows no colon in a file name; with the date first, names
// sort by time.
QString FileName(const QDateTime& when, BackupKind kind, int counter) {
    QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    // The counter follows the seconds: '-' sorts after the space that ends a bare stamp, so a
    // second backup within a second sorts after the first.
    if (counter > 1)
        stamp += QStringLiteral("-%1").arg(counter, 2, 10, QLatin1Char('0'));
    return QStringLiteral("KV-M2 %1 %2.dat").arg(stamp, KindText(kind));
}

} // namespace

QString BackupFolderValueName() {
    return QStringLiteral("BackupFolder");
}

QString BackupFolder() {
    const QString setting = ReadProgramSetting(BackupFolderValueName());
    if (!setting.trimmed().isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(setting));
    // The generic location, not AppDataLocation: that one ends in the application and
    // organisation names, which kvm2-cli does not set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KV-M2/Backups");
}

Message MakeBackupFolder(const QString& folder) {
    if (QDir().mkpath(folder))
        return Message();
    return Message(TextId::FolderNotCreated, {QDir::toNativeSeparators(folder)});
}

BackupResult SaveBackup(const QString& folder, const RadioImage& image, BackupKind kind,
                        const QDateTime& when) {
    BackupResult result;
    result.error = MakeBackupFolder(folder);
    if (!result.error.isEmpty())
        return result;
    const QDir dir(folder);
    for (int counter = 1;; ++counter) {
        const QString path = dir.filePath(FileName(when, kind, counter));
        // The name is claimed by creating the file exclusively: WriteDataFile alone would
        // replace a file that another program saved there a moment ago.
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            result.error = claim.errorString();
            return result;
        }
        claim.close();
        const WriteResult written = WriteDataFile(path, image);
        if (!written.ok) {
            claim.remove();
            result.error = written.errorText;
            return result;
        }
        result.path = path;
        return result;
    }
}

BackupResult SaveBackup(const RadioImage& image, BackupKind kind) {
    return SaveBackup(BackupFolder(), image, kind, QDateTime::currentDateTime());
}

} // namespace kvm2
