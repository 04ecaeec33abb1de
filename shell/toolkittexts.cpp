#include "shell/toolkittexts.h"

#include "core/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace kvm2 {

QString ToolkitCatalogue(int language) {
    return language == Chinese ? QStringLiteral("qtbase_zh_CN") : QString();
}

ToolkitTexts::~ToolkitTexts() {
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

bool ToolkitTexts::use(int language) {
    if (installed_) {
        QCoreApplication::removeTranslator(&translator_);
        installed_ = false;
    }
    const QString catalogue = ToolkitCatalogue(language);
    if (catalogue.isEmpty())
        return true;
    // The toolkit's installation holds the catalogues; a program installed with its own copy of
    // the toolkit keeps them in a folder beside it.
    const QStringList folders = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& folder : folders) {
        if (translator_.load(catalogue, folder)) {
            installed_ = QCoreApplication::installTranslator(&translator_);
            return installed_;
        }
    }
    qWarning("the toolkit's translation %s is not installed", qPrintable(catalogue));
    return false;
}

} // namespace kvm2
