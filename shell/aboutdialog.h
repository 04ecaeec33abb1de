#pragma once

#include <QDialog>
#include <QString>

namespace kvm2 {

/// The six lines of the About text in a language, joined by CR LF.
QString AboutText(int language);

/// The About window: product, version and release date, in the language of its opening.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(int language, QWidget* parent = nullptr);
};

} // namespace kvm2
