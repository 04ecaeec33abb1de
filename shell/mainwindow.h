#pragma once

#include "core/clonedirection.h"
#include "shell/filedialogs.h"
#include "shell/toolkittexts.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;

namespace kvm2 {

struct ActionDef;
class BatchEditWindow;
class ChannelWindow;
class FileCommands;
class MainBars;
class MainStatusBar;
class OptionsWindow;
class RadioImage;
class Workspace;

/// The program's frame: menus, toolbar and status bar around the child windows. It runs the
/// start-up on construction, giving the program its icon, and stores the settings when it
/// closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// Without dialogs given, the toolkit's file dialogs ask for file names.
    explicit MainWindow(Workspace& workspace, std::unique_ptr<FileDialogs> dialogs = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Every caption, tooltip and language check mark in the current language; the port panel.
    void retranslateBars();

    /// Opens a data file named outside the program's dialogs (the command line, a drop, the
    /// recent list) as Open does, asking about unsaved changes first; a file that cannot be
    /// read is reported. True when the image was replaced.
    bool openNamedFile(const QString& path);

    MainBars& bars() const { return *bars_; }
    ChannelWindow& channelWindow() const { return *channels_; }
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
    /// A .dat file dragged here is opened, a .csv file imported.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct CommandDef;
    static const CommandDef Commands[];
    static QList<ActionDef> barActions();

    void sizeToScreen();
    void connectCommands();
    void newData();
    void openData();
    void saveData();
    void saveDataAs();
    void importCsv();
    void exportCsv();
    void compareWithFile();
    void compareWithRadio();
    void showComparison(const RadioImage& other, const QString& otherName);
    void openBackupFolder();
    void undo();
    void redo();
    void cutChannels();
    void copyChannels();
    void pasteChannels();
    void selectAllChannels();
    void fillSelection();
    void fillDown();
    void sortChannels();
    void insertEmptyChannel();
    void deleteAndMoveUp();
    void moveChannelsTo();
    void findChannels();
    void findNext();
    void findPrevious();
    void print();
    void printPreview();
    void readFromRadio();
    void writeToRadio();
    void runCloneDialog(CloneDirection direction);
    void writeToSeveral();
    void useChinese();
    void useEnglish();
    void chooseCommunicationPort();
    void toggleBatchEditWindow();
    void openTestMode();
    void showAbout();
    void exitProgram();
    void switchLanguage(int language);
    void toggleChannelWindow();
    void toggleOptionsWindow();
    void cascadeWindows();
    void tileWindows();
    void activateNextWindow();
    void activatePreviousWindow();
    void fillWindowMenu();
    bool isInFront(const QMdiSubWindow* window) const;
    void showInFront(QMdiSubWindow* window);
    // The command of an open window that is not in front brings it there and keeps its action
    // checked: true when it did.
    bool bringForward(QMdiSubWindow* window, QAction& action);
    void chooseModel();
    void toggleTestModeItems();
    void refreshUndoActions();
    void refreshChannelEditActions();
    void refreshTitle();
    void fillRecentFilesMenu();
    void openRecentFile(const QString& path);
    void storeSettings();

    Workspace& ws_;
    ToolkitTexts toolkitTexts_;
    std::unique_ptr<FileDialogs> dialogs_;
    MainBars* bars_;
    MainStatusBar* status_;
    QMdiArea* mdi_;
    ChannelWindow* channels_ = nullptr;
    std::unique_ptr<FileCommands> files_;
    QPointer<OptionsWindow> options_;
    QPointer<BatchEditWindow> batch_;
    QActionGroup* windowEntries_ = nullptr; // the open windows' entries of the Window menu
    // Until the user chooses a language, none is stored: the next start follows the system's.
    bool languageChosen_ = false;
};

} // namespace kvm2
