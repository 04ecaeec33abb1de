#include "comm/writebackup.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "storage/backups.h"

#include <QMessageBox>

namespace kvm2 {

const RadioImage& DataReplacedByWrite(const Workspace& workspace) {
    return workspace.lastReadImage ? *workspace.lastReadImage : workspace.image;
}

bool BackUpBeforeWrite(const Workspace& workspace, QWidget* parent, QString& path) {
    const BackupResult backup = SaveBackup(DataReplacedByWrite(workspace), BackupKind::BeforeWrite);
    path = backup.path;
    if (backup.ok())
        return true;
    const int language = workspace.state.languageIndex;
    QMessageBox box(QMessageBox::Question, QStringLiteral("KV-M2"),
                    LoadText(TextId::WriteWithoutBackup, language).arg(backup.error.text(language)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kvm2
