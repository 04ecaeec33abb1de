#pragma once

// The set-up the suites that drive the main window share.

#include "fakefiledialogs.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"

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

} // namespace kvm2::test
