#pragma once

// The set-up and the hands of the suites that work the channel grid inside the main window.

#include "currenttemporarydir.h"
#include "mainwindowsuite.h"

#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace kvm2::test {

/// A new simplex channel as the channel window types it, in English, with a name.
inline ChannelTexts Channel(const QString& rx, const QString& name) {
    ChannelTexts t = NewChannelTexts(rx, English);
    t[ColName] = name;
    return t;
}

/// Columns 1-12 of a row joined, for comparing whole channels.
inline QString Fields(const ChannelTexts& t) {
    return QStringList(t.begin() + ColRx, t.end()).join(u'|');
}

/// A main-window suite whose tests start like a first run with the channel window in front and
/// the grid's focus, in a temporary working folder, with an empty clipboard; the keys and
/// clicks below go where a user's would.
class ChannelWindowSuite : public MainWindowSuite {
protected:
    void startChannelWindow() {
        QVERIFY(WriteProgramSetting(QStringLiteral("Model"), QString()));
        QVERIFY(WriteProgramSetting(QStringLiteral("Language"), QString()));
        dir_ = std::make_unique<CurrentTemporaryDir>();
        QVERIFY(dir_->isValid());
        QGuiApplication::clipboard()->clear();
        startMainWindow();
        window_->mdiArea().setActiveSubWindow(&Channels());
        Grid().setFocus();
    }

    void closeChannelWindow() {
        window_.reset();
        dir_.reset();
    }

    ChannelWindow& Channels() const { return window_->channelWindow(); }
    QTableView& Grid() const { return *Channels().grid(); }
    ChannelTableModel& Model() const { return *Channels().model(); }
    QUndoStack& Stack() const { return *Model().undoStack(); }
    QLineEdit* TextEditor() const {
        return Channels().findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    }
    QPushButton* Button(const char* name) const {
        return Channels().findChild<QPushButton*>(QLatin1String(name));
    }
    QAction* Tool(const char* name) const { return window_->bars().action(QLatin1String(name)); }
    int CurrentRow() const { return ws_.state.currentRow; }

    /// Every channel's Fields, channel 1 first.
    QStringList Snapshot() const {
        QStringList rows;
        for (int n = 1; n <= Model().channelCount(); ++n)
            rows << Fields(Model().texts(n));
        return rows;
    }

    /// Puts English texts into the image and shows them in the grid's language.
    void Program(int channel, const ChannelTexts& texts) {
        EncodeChannelTexts(ws_.image, channel, texts, English);
        Channels().refreshFromImage();
    }

    void SelectCell(int channel, int column) {
        Grid().setFocus();
        Grid().setCurrentIndex(Model().cell(channel, column));
    }

    void ClickCell(int channel, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QModelIndex index = Model().cell(channel, column);
        Grid().scrollTo(index);
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers,
                          Grid().visualRect(index).center());
    }

    /// Keys go wherever the focus is, as the user's keyboard sends them.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    void Type(const QString& keys) {
        for (QChar c : keys)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    /// Text as an input method hands it over, to the widget with the focus.
    void Compose(const QString& text) {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &composed);
    }

    /// Selects channels first to last from a cell of the first, the current cell the last's.
    void SelectDown(int first, int last, int column) {
        SelectCell(first, column);
        for (int n = first; n < last; ++n)
            Press(Qt::Key_Down, Qt::ShiftModifier);
    }

    /// Clicks a cell, replaces the text of the editor that opens and presses Enter.
    void TypeInto(int channel, int column, const QString& keys) {
        ClickCell(channel, column);
        QCOMPARE(QApplication::focusWidget(), TextEditor());
        Press(Qt::Key_Backspace);
        Type(keys);
        Press(Qt::Key_Return);
    }

    /// A message box or dialog leaves no window active on the offscreen platform; shortcuts
    /// need one.
    void Reactivate() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    std::unique_ptr<CurrentTemporaryDir> dir_;
};

} // namespace kvm2::test
