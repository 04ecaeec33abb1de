#pragma once

#include "core/message.h"
#include "core/radioimage.h"

#include <QDateTime>
#include <QString>

namespace kvm2 {

/// What a backup holds; its file name says which.
enum class BackupKind {
    Read,       ///< the image a completed read from the radio left
    BeforeWrite ///< the radio's data a write is about to replace, as far as the program knows it
};

/// Name of the settings value (under ProgramKeyPath()) that names the backup folder.
QString BackupFolderValueName();

/// The folder backups go to: the BackupFolder setting when it is set, else "KV-M2/Backups"
/// under the per-user application-data location. It does not depend on the application name
/// the calling program runs under, so the window and the command line share it.
QString BackupFolder();

/// Creates the folder when missing: the empty message when it exists now, else why not.
Message MakeBackupFolder(const QString& folder);

struct BackupResult {
    QString path;  ///< the file written; empty when nothing was saved
    Message error; ///< why nothing was saved
    bool ok() const { return !path.isEmpty(); }
};

/// Saves the image as a data file named by the time and the kind, "KV-M2 2026-12-21 14-03-07
/// read.dat", in the folder (created when missing). A name already taken gets a counter,
/// "KV-M2 2026-12-21 14-03-07-02 read.dat": no file is ever replaced.
BackupResult SaveBackup(const QString& folder, const RadioImage& image, BackupKind kind,
                        const QDateTime& when);
/// The same in BackupFolder(), named by the current time.
BackupResult SaveBackup(const RadioImage& image, BackupKind kind);

} // namespace kvm2
