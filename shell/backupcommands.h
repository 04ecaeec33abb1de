#pragma once

class QWidget;

namespace kvm2 {

/// File > Open Backup Folder: creates the backup folder when missing and shows it in the
/// desktop's file manager; a failure is reported in a message box over the parent.
void OpenBackupFolder(int language, QWidget* parent);

} // namespace kvm2
