#pragma once

#include <QDialog>
#include <QString>

namespace kvm2 {

/// The six lines of the About text in a language, joined by CR LF.
QString AboutText(int language);

/// The About window: the program's icon, product, version and release date, in the language
/// of its opening.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(int language, QWidget* parent = nullptr);
};

} // namespace kvm2
