#pragma once

// The set-up the suites that drive the main window share.

#include "currenttemporarydir.h"
#include "fakefiledialogs.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/filehistory.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QObject>
#include <QTest>

#include <memory>

namespace kvm2::test {

/// A suite over the main window as a user starts it: a fresh workspace, the window shown and
/// active, its file questions answered by dialogs_.
class MainWindowSuite : public QObject {
protected:
    /// Starts the main window afresh (closing one that is open), switched to the language
    /// through its menu when that is not English.
    MainWindow& startMainWindow(int language = English) {
        auto dialogs = std::make_unique<FakeFileDialogs>();
        dialogs_ = dialogs.get();
        window_.reset();
        ws_ = Workspace();
        window_ = std::make_unique<MainWindow>(ws_, std::move(dialogs));
        window_->show();
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get()))
            qWarning("main window not active");
        if (language == Chinese)
            trigger("actionChinese");
        return *window_;
    }

    /// Triggers an action of the menus, as a click on it does.
    void trigger(const char* action) { window_->bars().action(QLatin1String(action))->trigger(); }

    Workspace ws_;
    FakeFileDialogs* dialogs_ = nullptr; ///< owned by the window
    std::unique_ptr<MainWindow> window_;
};

/// A main-window suite whose every test starts like a first run, in a temporary folder of its
/// own that is the working folder: no stored model or language, no recent files, and the file
/// questions start in that folder. The window and the folder go after each test.
class FirstRunSuite : public MainWindowSuite {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(WriteProgramSetting(QStringLiteral("Model"), QString()));
        QVERIFY(WriteProgramSetting(QStringLiteral("Language"), QString()));
        dir_ = std::make_unique<CurrentTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(WriteProgramSetting(QStringLiteral("DataFolder"), dir_->path()));
        QVERIFY(WriteProgramSetting(QStringLiteral("CsvFolder"), dir_->path()));
        for (int slot = 1; slot <= RecentFileLimit; ++slot)
            QVERIFY(WriteProgramSetting(QStringLiteral("RecentFile%1").arg(slot), QString()));
    }

    void cleanup() {
        window_.reset();
        dialogs_ = nullptr;
        dir_.reset();
    }

protected:
    /// A path in the test's folder.
    QString Path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<CurrentTemporaryDir> dir_;
};

} // namespace kvm2::test
