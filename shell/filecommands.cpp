#include "shell/filecommands.h"

#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/filedialogs.h"
#include "storage/datafile.h"
#include "storage/filehistory.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kvm2 {

DroppedFile DroppedFileKind(const QMimeData& mime, QString* path) {
    const QList<QUrl> urls = mime.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return DroppedFile::None;
    const QString file = urls.first().toLocalFile();
    const QString suffix = QFileInfo(file).suffix();
    DroppedFile kind = DroppedFile::None;
    if (suffix.compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
        kind = DroppedFile::Data;
    else if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        kind = DroppedFile::Csv;
    if (kind != DroppedFile::None && path)
        *path = file;
    return kind;
}

FileCommands::FileCommands(Workspace& workspace, ChannelWindow& channels, FileDialogs& dialogs,
                           QWidget& window)
    : ws_(workspace), channels_(channels), dialogs_(dialogs), window_(window) {}

QString FileCommands::dataFileFilter() {
    return QStringLiteral("FPU Data Files (*.dat)");
}

bool FileCommands::newData() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Alert!"),
                    LoadText(TextId::NewClearsAll, ws_.state.languageIndex),
                    QMessageBox::Ok | QMessageBox::Cancel, &window_);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return false;
    ws_.initImage();
    // The fresh data belong to no file: a Save must ask for a name, not overwrite the last one.
    ws_.state.dataFilePath = UntitledFileName();
    refreshTitle();
    return true;
}

bool FileCommands::openData() {
    if (!saveChangesIfWanted())
        return false;
    const QString path =
        dialogs_.getOpenFileName(&window_, LoadText(TextId::TipOpen, ws_.state.languageIndex),
                                 StartFolder(FileKind::Data), dataFileFilter());
    if (path.isEmpty())
        return false;
    return loadDataFile(path, ReadFailure::Silent);
}

bool FileCommands::openDataFile(const QString& path) {
    if (!saveChangesIfWanted())
        return false;
    return loadDataFile(path, ReadFailure::Reported);
}

bool FileCommands::loadDataFile(const QString& path, ReadFailure readFailure) {
    const std::optional<RadioImage> image = readDataFile(path, readFailure);
    if (!image)
        return false;
    ws_.image = *image;
    ws_.resetBandLimits();
    channels_.refreshFromImage();
    ws_.copyImageToShadow();
    ws_.state.dataFilePath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    AddRecentDataFile(path);
    RememberFolder(FileKind::Data, path);
    refreshTitle();
    return true;
}

// A file the user picked in the dialog existed a moment ago: Open stays silent when it cannot
// be read. A file named elsewhere may be long gone, and the user must learn why nothing opened.
std::optional<RadioImage> FileCommands::readDataFile(const QString& path,
                                                     ReadFailure readFailure) const {
    const int language = ws_.state.languageIndex;
    const LoadResult loaded = LoadDataFile(path);
    const bool reported = readFailure == ReadFailure::Reported;
    switch (loaded.status) {
    case LoadStatus::Ok:
        return loaded.image;
    case LoadStatus::Empty:
        if (!reported)
            return std::nullopt;
        [[fallthrough]];
    case LoadStatus::IncorrectFileType:
        QMessageBox::critical(&window_, QStringLiteral("Error"),
                              LoadText(TextId::IncorrectFileType, language));
        return std::nullopt;
    case LoadStatus::ReadError:
        if (reported)
            QMessageBox::warning(
                &window_, QStringLiteral("KV-M2"),
                LoadText(TextId::FileCannotBeOpened, language)
                    .arg(QDir::toNativeSeparators(path), loaded.reason.text(language)));
        return std::nullopt;
    }
    return std::nullopt;
}

bool FileCommands::saveData() {
    if (ws_.state.dataFilePath == UntitledFileName())
        return saveDataAs();
    return writeDataFile();
}

bool FileCommands::saveDataAs() {
    const QString path = dialogs_.getSaveFileName(
        &window_, LoadText(TextId::SaveAsTitle, ws_.state.languageIndex),
        ProposedPath(FileKind::Data, ws_.state.dataFilePath), dataFileFilter());
    if (path.isEmpty())
        return false;
    // A write that fails leaves the data with the file they had: a later Save goes there.
    const QString previous = ws_.state.dataFilePath;
    ws_.state.dataFilePath = QDir::toNativeSeparators(path);
    if (writeDataFile())
        return true;
    ws_.state.dataFilePath = previous;
    return false;
}

bool FileCommands::writeDataFile() {
    const WriteResult written = kvm2::WriteDataFile(ws_.state.dataFilePath, ws_.image);
    if (!written.ok) {
        QMessageBox::warning(&window_, QStringLiteral("KV-M2"), written.errorText);
        return false;
    }
    ws_.copyImageToShadow();
    AddRecentDataFile(ws_.state.dataFilePath);
    RememberFolder(FileKind::Data, ws_.state.dataFilePath);
    refreshTitle();
    return true;
}

bool FileCommands::saveChangesIfWanted() {
    if (!ws_.imageChanged())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KV-M2"),
                    LoadText(TextId::SaveChanges, ws_.state.languageIndex),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window_);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        // An untitled image goes through Save As: writing "Untitled.dat" into whatever the
        // working folder is could replace an unrelated file.
        return saveData();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void FileCommands::refreshTitle() {
    window_.setWindowTitle(ws_.buildTitle());
}

} // namespace kvm2
