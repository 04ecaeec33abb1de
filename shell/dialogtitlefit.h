#pragma once

#include <QObject>

class QFont;
class QString;

namespace kvm2 {

/// The width a window needs for the desktop to show its whole title: the text in a bold font
/// a quarter larger than the given one (title bars commonly use such a font), with room on
/// both sides for the window icon and the title-bar buttons, each about a title bar high.
int TitleFitWidth(const QString& title, const QFont& font, int titleBarHeight);

/// While installed on the application, widens every dialog that is about to show to at least
/// TitleFitWidth of its title, keeping its centre. Message boxes size themselves for their
/// titles and are left alone.
class DialogTitleFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kvm2
