#pragma once

#include <QString>
#include <QStringList>

namespace kvm2 {

/// The kinds of file the file dialogs ask for, each starting in a folder of its own.
enum class FileKind { Data, Csv };

/// How many data files the File menu's recent list keeps.
constexpr int RecentFileLimit = 6;

/// The list with path at its head: an earlier entry for the same file goes, and only the
/// newest RecentFileLimit stay.
QStringList WithRecentFile(const QStringList& list, const QString& path);

/// The data files opened or saved last, newest first, from the settings store.
QStringList RecentDataFiles();
/// Puts a data file just opened or saved at the head of the stored list.
void AddRecentDataFile(const QString& path);
/// Takes a file off the stored list.
void RemoveRecentDataFile(const QString& path);

/// The folder a file dialog for the kind starts in: the one last used for it while it still
/// exists, else the user's documents folder (the home folder when there is none).
QString StartFolder(FileKind kind);
/// Remembers the folder of a file of the kind just chosen, opened or written.
void RememberFolder(FileKind kind, const QString& filePath);
/// The name a save question proposes: a relative name is placed in StartFolder(kind).
QString ProposedPath(FileKind kind, const QString& name);

} // namespace kvm2
