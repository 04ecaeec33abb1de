#include "shell/aboutdialog.h"

#include "core/texts.h"
#include "shell/applicationicon.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

namespace kvm2 {

namespace {
constexpr int AboutIconSize = 64;
} // namespace

QString AboutText(int language) {
    const QStringList lines = {
        QStringLiteral("  KV-M2 ") + LoadText(TextId::Software, language),
        QStringLiteral("   ") + LoadText(TextId::Version, language) + QStringLiteral("1.07"),
        QString(),
        QStringLiteral("   ") + LoadText(TextId::Released, language) +
            QStringLiteral(" 2010-12-22"),
        QStringLiteral("   ") + LoadText(TextId::Copyright, language) + QStringLiteral(" 2010"),
        QStringLiteral("   ") + LoadText(TextId::Rights, language),
    };
    return lines.join(QStringLiteral("\r\n"));
}

AboutDialog::AboutDialog(int language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(LoadText(TextId::About, language) + QStringLiteral(" KV-M2"));

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("aboutLabel"));
    label->setTextFormat(Qt::PlainText);
    // A label breaks lines at LF; a CR left in front of it would show as a stray glyph.
    label->setText(AboutText(language).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setPixmap(ApplicationIcon().pixmap(AboutIconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* close = new QPushButton(LoadText(TextId::Ok, language), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    auto* product = new QHBoxLayout;
    product->addWidget(icon);
    product->addWidget(label);
    layout->addLayout(product);
    layout->addWidget(line);
    layout->addWidget(close, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
}

} // namespace kvm2
