#include "shell/filecommands.h"

#include "channels/channelwindow.h"
#include "core/appstate.h"
#include "core/texts.h"
#include "shell/filedialogs.h"
#include "storage/datafile.h"

#include <QDir>
#include <QMessageBox>
#include <QWidget>

namespace kvm2 {

namespace {} // namespace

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
    channels_.refreshFromImage();
    return true;
}

bool FileCommands::openData() {
    if (!saveChangesIfWanted())
        return false;
    const QString path = dialogs_.getOpenFileName(&window_, dataFileFilter());
    if (path.isEmpty())
        return false;
    const LoadResult loaded = LoadDataFile(path);
    switch (loaded.status) {
    case LoadStatus::Ok:
        break;
    case LoadStatus::IncorrectFileType:
        QMessageBox::critical(&window_, QStringLiteral("Error"),
                              LoadText(TextId::IncorrectFileType, ws_.state.languageIndex));
        return false;
    case LoadStatus::ReadError:
    case LoadStatus::Empty:
        return false;
    }
    ws_.image = loaded.image;
    ws_.resetBandLimits();
    channels_.refreshFromImage();
    ws_.copyImageToShadow();
    ws_.state.dataFilePath = QDir::toNativeSeparators(path);
    refreshTitle();
    return true;
}

bool FileCommands::saveData() {
    if (ws_.state.dataFilePath == UntitledFileName())
        return saveDataAs();
    return writeDataFile();
}

bool FileCommands::saveDataAs() {
    const QString path =
        dialogs_.getSaveFileName(&window_, ws_.state.dataFilePath, dataFileFilter());
    if (path.isEmpty())
        return false;
    ws_.state.dataFilePath = QDir::toNativeSeparators(path);
    return writeDataFile();
}

bool FileCommands::writeDataFile() {
    const WriteResult written = kvm2::WriteDataFile(ws_.state.dataFilePath, ws_.image);
    if (!written.ok) {
        QMessageBox::warning(&window_, QStringLiteral("KV-M2"), written.errorText);
        return false;
    }
    ws_.copyImageToShadow();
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
