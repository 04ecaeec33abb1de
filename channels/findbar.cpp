#include "channels/findbar.h"

#include "channels/cellinput.h"
#include "core/texts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace kvm2 {

ChannelFindBar::ChannelFindBar(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), text_(new QLineEdit(this)),
      previous_(new QPushButton(this)), next_(new QPushButton(this)), status_(new QLabel(this)),
      close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("findBar"));
    text_->setObjectName(QStringLiteral("findText"));
    text_->setClearButtonEnabled(true);
    label_->setBuddy(text_);
    previous_->setObjectName(QStringLiteral("findPreviousButton"));
    next_->setObjectName(QStringLiteral("findNextButton"));
    status_->setObjectName(QStringLiteral("findStatus"));
    close_->setObjectName(QStringLiteral("closeFindButton"));
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_);
    layout->addWidget(text_, 1);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addWidget(status_, 1);
    layout->addWidget(close_);

    text_->installEventFilter(this);
    connect(previous_, &QPushButton::clicked, this, [this] { emit findRequested(true); });
    connect(next_, &QPushButton::clicked, this, [this] { emit findRequested(false); });
    connect(close_, &QToolButton::clicked, this, [this] { hideBar(); });
    connect(text_, &QLineEdit::textEdited, status_, &QLabel::clear);
    hide();
}

void ChannelFindBar::retranslate(int language) {
    label_->setText(LoadText(TextId::FindLabel, language));
    text_->setPlaceholderText(LoadText(TextId::FindPlaceholder, language));
    previous_->setText(LoadText(TextId::FindPreviousButton, language));
    next_->setText(LoadText(TextId::FindNextButton, language));
    close_->setToolTip(LoadText(TextId::FindClose, language));
    status_->clear();
}

void ChannelFindBar::open() {
    show();
    text_->selectAll();
    text_->setFocus(Qt::ShortcutFocusReason);
}

QString ChannelFindBar::text() const {
    return text_->text();
}

void ChannelFindBar::setStatus(const QString& status) {
    status_->setText(status);
}

void ChannelFindBar::hideBar() {
    hide();
    emit closed();
}

bool ChannelFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsEnterKey(*key)) {
        emit findRequested(key->modifiers() & Qt::ShiftModifier);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        hideBar();
        return true;
    }
    return false;
}

} // namespace kvm2
