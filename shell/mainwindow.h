#pragma once

#include "shell/filedialogs.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMdiArea;

namespace kvm2 {

class ChannelForm;
class FileCommands;
class MainBars;
class MainStatusBar;
class frmSet;
class Workspace;

/// The program's frame: menus, toolbar and status bar around the child windows. It runs the
/// start-up on construction and stores the settings when it closes.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    /// Without dialogs given, the toolkit's file dialogs ask for file names.
    explicit MDIForm1(Workspace& workspace, std::unique_ptr<FileDialogs> dialogs = nullptr,
                      QWidget* parent = nullptr);
    ~MDIForm1() override;

    /// Runs the command of a tool: ends a pending cell edit, commits the grid when the command
    /// needs the image current, then acts. Names that are no command do nothing more.
    void Dispatch(const QString& toolName);

    /// Every caption, tooltip and language check mark in the current language; the port panel.
    void SetBarCaptions();

    MainBars& bars() const { return *bars_; }
    ChannelForm& channelForm() const { return *channels_; }
    QMdiArea& mdiArea() const { return *mdi_; }

signals:
    /// The language changed and the frame and the channel window show it; open child windows
    /// re-label themselves on it.
    void languageChanged();
    /// The image was replaced as a whole (Open, New, a model change, a read from the radio);
    /// open child windows that show image data read it again. Whatever replaces the image
    /// emits it after the channel window has been refreshed.
    void imageReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Command {
        bool commit; ///< the grid is committed to the image first
        std::function<void()> run;
    };

    void BuildCommands();
    void SwitchLanguage(int language);
    void ToggleChannelWindow();
    void ToggleFunctionSet();
    void ChooseModel();
    void ToggleHiddenItems();
    void RefreshUndoTools();
    void RefreshChannelEditTools();
    void StoreSettings();

    Workspace& ws_;
    std::unique_ptr<FileDialogs> dialogs_;
    MainBars* bars_;
    MainStatusBar* status_;
    QMdiArea* mdi_;
    ChannelForm* channels_ = nullptr;
    std::unique_ptr<FileCommands> files_;
    QPointer<frmSet> set_;
    QHash<QString, Command> commands_;
};

} // namespace kvm2
