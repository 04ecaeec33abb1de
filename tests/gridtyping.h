#pragma once

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/channeltext.h"

#include <QLineEdit>
#include <QString>
#include <QTableView>
#include <QtTest>

namespace kvm2::test {

/// Types into a channel's Rx cell as a user starts programming it: the first key goes to the
/// grid, which opens the text editor, the rest into that editor. The editor stays open, the
/// edit pending. False unless the editor opened and holds the text.
inline bool TypePendingRx(ChannelWindow& form, int channel, const QString& text) {
    QTableView& grid = *form.grid();
    grid.setFocus();
    grid.setCurrentIndex(form.model()->cell(channel, ColRx));
    QTest::keyClick(&grid, text.at(0).toLatin1());
    auto* editor = form.findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    if (!editor || !editor->isVisible())
        return false;
    QTest::keyClicks(editor, text.mid(1));
    return editor->text() == text;
}

/// Types a new channel's Rx frequency and Enter, as a user programs it. False unless the
/// editor took the text and closed on Enter.
inline bool TypeNewChannel(ChannelWindow& form, int channel, const QString& rx) {
    if (!TypePendingRx(form, channel, rx))
        return false;
    auto* editor = form.findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    QTest::keyClick(editor, Qt::Key_Return);
    return !editor->isVisible();
}

} // namespace kvm2::test
