#pragma once

#include <QString>
#include <QTranslator>

namespace kvm2 {

/// The toolkit's translation catalogue for a language of the program ("qtbase_zh_CN" for
/// Chinese); empty for English, the toolkit's own language.
QString ToolkitCatalogue(int language);

/// The toolkit's own texts (standard buttons, file, print and print-preview dialogs) in the
/// program's language: the toolkit's translation for it, installed on the application while
/// that language is in use.
class ToolkitTexts {
public:
    ToolkitTexts() = default;
    ~ToolkitTexts();
    ToolkitTexts(const ToolkitTexts&) = delete;
    ToolkitTexts& operator=(const ToolkitTexts&) = delete;

    /// Switches to the language; true when the toolkit speaks it afterwards (always for
    /// English; false when its translation is not installed).
    bool use(int language);

private:
    QTranslator translator_;
    bool installed_ = false;
};

} // namespace kvm2
