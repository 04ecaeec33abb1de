#include "shell/applicationicon.h"

#include <QDir>
#include <QFileInfo>

namespace kvm2 {

QIcon ApplicationIcon() {
    QIcon icon;
    // One PNG per size, as the build renders them; each file gives its own size.
    const QDir sizes(QStringLiteral(":/kvm2/icons"));
    for (const QFileInfo& file : sizes.entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

} // namespace kvm2
