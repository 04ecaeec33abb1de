#pragma once

#include "core/radioimage.h"

#include <QString>

#include <optional>

class QMimeData;
class QWidget;

namespace kvm2 {

class ChannelWindow;
class FileDialogs;
class Workspace;

/// What a drop on the main window brings: one local data file, one local CSV file, or
/// nothing the program takes.
enum class DroppedFile { None, Data, Csv };

/// The kind of a drop and, unless None, the file's path.
DroppedFile DroppedFileKind(const QMimeData& mime, QString* path = nullptr);

/// New, Open, Save and Save As on the program's image. Callers commit the channel grid first
/// where edits must reach the file.
class FileCommands {
public:
    FileCommands(Workspace& workspace, ChannelWindow& channels, FileDialogs& dialogs,
                 QWidget& window);

    /// The filter of both file dialogs.
    static QString dataFileFilter();

    /// Asks first; on OK a fresh image replaces the current one, untitled. The grid is left to
    /// the caller, which empties it as a step that Undo takes back. True when the image was
    /// replaced.
    bool newData();
    /// Offers to save unsaved changes, then loads a chosen data file. True when the image was
    /// replaced.
    bool openData();
    /// Open without the file question, for a file named outside the program (the command
    /// line, a drop, the recent list): a file that cannot be read is reported too. True when
    /// the image was replaced.
    bool openDataFile(const QString& path);
    /// Writes to the current file, or asks for a name while the image is untitled.
    /// True when the file was written.
    bool saveData();
    /// Asks for a name, then writes; true when the file was written.
    bool saveDataAs();
    /// Writes the image to the state's dataFilePath; reports a failure itself. True when written.
    bool writeDataFile();
    /// With unsaved changes, asks whether to save them: true when the caller may go on (saved
    /// or declined), false on Cancel or when the save did not happen.
    bool saveChangesIfWanted();

    /// Whether a file that cannot be read is reported; one that is no data file always is.
    enum class ReadFailure { Silent, Reported };
    /// The image of a data file, without touching the program's; nothing when it cannot be
    /// read.
    std::optional<RadioImage> readDataFile(const QString& path, ReadFailure readFailure) const;

private:
    bool loadDataFile(const QString& path, ReadFailure readFailure);
    void refreshTitle();

    Workspace& ws_;
    ChannelWindow& channels_;
    FileDialogs& dialogs_;
    QWidget& window_;
};

} // namespace kvm2
