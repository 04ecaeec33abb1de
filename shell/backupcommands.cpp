#include "shell/backupcommands.h"

#include "core/texts.h"
#include "storage/backups.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace kvm2 {

namespace {} // namespace

void OpenBackupFolder(int language, QWidget* parent) {
    const QString folder = BackupFolder();
    Message error = MakeBackupFolder(folder);
    // The desktop gives no reason when it cannot open a folder: the folder itself is named.
    if (error.isEmpty() && !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        error = QDir::toNativeSeparators(folder);
    if (error.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KV-M2"),
                    LoadText(TextId::FolderNotOpened, language).arg(error.text(language)),
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace kvm2
