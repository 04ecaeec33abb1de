#include "shell/statusbar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>

namespace kvm2 {

namespace {

QLabel* AddPanel(QStatusBar& bar, const char* name) {
    auto* panel = new QLabel(&bar);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setContentsMargins(6, 0, 6, 0);
    bar.addPermanentWidget(panel);
    return panel;
}

} // namespace

MainStatusBar::MainStatusBar(QWidget* parent)
    : QStatusBar(parent), date_(AddPanel(*this, "dateLabel")), time_(AddPanel(*this, "timeLabel")),
      port_(AddPanel(*this, "portLabel")) {
    setObjectName(QStringLiteral("statusBar"));
    showClock();
    // Once a second keeps the minute exact without lining the timer up with the clock.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &MainStatusBar::showClock);
    clock_.start();
}

void MainStatusBar::setPortNumber(int port) {
    port_->setText(QStringLiteral("COM") + QString::number(port));
}

void MainStatusBar::mousePressEvent(QMouseEvent* event) {
    constexpr Qt::KeyboardModifiers held =
        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton &&
        (event->modifiers() & held) == (Qt::ControlModifier | Qt::AltModifier))
        emit hiddenItemsGesture();
    QStatusBar::mousePressEvent(event);
}

void MainStatusBar::showClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    date_->setText(locale.toString(now.date(), QLocale::ShortFormat));
    time_->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

} // namespace kvm2
