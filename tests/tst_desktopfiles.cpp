// Files reaching the program from the desktop: the command line, drops on the main window, the
// recent-files list and the folders the file questions start in.
#include "channels/channelmodel.h"
#include "channels/channelwindow.h"
#include "channeltexts.h"
#include "core/appstate.h"
#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "currenttemporarydir.h"
#include "englishwords.h"
#include "mainwindowsuite.h"
#include "messageboxhelper.h"
#include "modaldialoghelper.h"
#include "shell/commandline.h"
#include "shell/filecommands.h"
#include "storage/datafile.h"
#include "storage/filehistory.h"
#include "storage/regkeys.h"

#include <QCommandLineParser>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace kvm2;

namespace {

using test::CurrentTemporaryDir;
using test::MessageBoxAnswerer;
using test::ModalDialogDriver;

void WriteSetting(const QString& name, const QString& text) {
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A data file whose channel 1 receives on rx.
void WriteDataFileWithChannel(const QString& path, const QString& rx) {
    RadioImage image;
    InitImage(image);
    ChannelTexts texts;
    texts[ColRx] = rx;
    texts[ColTx] = rx;
    EncodeChannelTexts(image, 1, texts, English);
    QVERIFY(WriteDataFile(path, image).ok);
}

} // namespace

Q_DECLARE_METATYPE(QMessageBox::Icon)

class TestDesktopFiles : public kvm2::test::MainWindowSuite {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void usageGoesToStandardError_data();
    void usageGoesToStandardError();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void startUpWithAFile_data();
    void startUpWithAFile();
    void fileThatCannotBeOpenedInChinese_data();
    void fileThatCannotBeOpenedInChinese();

    void drop_data();
    void drop();
    void dropOfADataFileAsksAboutChanges();

    void recentListKeepsTheNewestSix();
    void relativeNameIsKeptWhole();
    void windowSurvivesARestart_data();
    void windowSurvivesARestart();
    void recentFilesSurviveARestart_data();
    void recentFilesSurviveARestart();

    void questionsStartInTheFolderLastUsed();
    void questionTitles_data();
    void questionTitles();

private:
    ChannelTableModel& Model() { return *window_->channelWindow().model(); }
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // The entries the File menu's recent list shows, as the menu fills itself when it opens.
    QStringList RecentEntries();
    QAction* RecentEntry(int index);
    // A drop of the files on the main window, the way a file manager makes one; true when the
    // window took the drag.
    bool Drop(const QStringList& files);

    std::unique_ptr<CurrentTemporaryDir> dir_;
};

void TestDesktopFiles::init() {
    WriteSetting(QStringLiteral("Model"), QString());
    WriteSetting(QStringLiteral("Language"), QString());
    WriteSetting(QStringLiteral("DataFolder"), QString());
    WriteSetting(QStringLiteral("CsvFolder"), QString());
    for (int slot = 1; slot <= RecentFileLimit; ++slot)
        WriteSetting(QStringLiteral("RecentFile%1").arg(slot), QString());
    dir_ = std::make_unique<CurrentTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestDesktopFiles::cleanup() {
    window_.reset();
    dialogs_ = nullptr;
    dir_.reset();
}

QStringList TestDesktopFiles::RecentEntries() {
    QMenu* menu = window_->bars().menu(QStringLiteral("menuRecentFiles"));
    emit menu->aboutToShow();
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->isEnabled() ? action->text() : QString());
    return entries;
}

QAction* TestDesktopFiles::RecentEntry(int index) {
    RecentEntries();
    return window_->bars().menu(QStringLiteral("menuRecentFiles"))->actions().value(index);
}

bool TestDesktopFiles::Drop(const QStringList& files) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    mime.setUrls(urls);
    const QPoint centre = window_->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    return drop.isAccepted();
}

// ---------------------------------------------------------------------------------------------
// Command line

void TestDesktopFiles::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("file");
    QTest::newRow("nothing") << QStringList{"kvm2"} << true << "";
    QTest::newRow("a file") << QStringList{"kvm2", "radio.dat"} << true << "radio.dat";
    QTest::newRow("two files") << QStringList{"kvm2", "a.dat", "b.dat"} << false << "";
    QTest::newRow("unknown option") << QStringList{"kvm2", "--bogus", "a.dat"} << false << "";
}

void TestDesktopFiles::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    QFETCH(QString, file);
    QCommandLineParser parser;
    const StartupRequest request = ReadCommandLine(parser, arguments);
    QCOMPARE(request.ok, ok);
    QCOMPARE(request.file, file);
    QCOMPARE(request.error.isEmpty(), ok);
}

void TestDesktopFiles::usageGoesToStandardError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("two files") << QStringList{"a.dat", "b.dat"}
                               << "Only one data file can be opened at a time.";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
}

void TestDesktopFiles::usageGoesToStandardError() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QProcess program;
    program.start(QStringLiteral(KVM2_GUI_PATH), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    const QString stderrText = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(stderrText.contains(error), qPrintable(stderrText));
    QVERIFY2(stderrText.contains(QStringLiteral("Usage:")), qPrintable(stderrText));
    QVERIFY(stderrText.contains(QStringLiteral("[file]")));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void TestDesktopFiles::helpAndVersionNeedNoDisplay_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("output"); // its beginning, then what else it holds
    const QStringList help{"Usage: ", "[file]", "--version"};
    QTest::newRow("--help") << "--help" << help;
    QTest::newRow("-h") << "-h" << help;
    QTest::newRow("--version") << "--version" << QStringList{"KV-M2 " KVM2_VERSION};
}

void TestDesktopFiles::helpAndVersionNeedNoDisplay() {
    QFETCH(QString, argument);
    QFETCH(QStringList, output);
    // As over ssh: no display to connect to, and a window system that needs one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KVM2_GUI_PATH), {argument});
    QVERIFY(program.waitForFinished(30000));
    const QString stderrText = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(stderrText));
    QCOMPARE(stderrText, QString());
    const QString stdoutText = QString::fromLocal8Bit(program.readAllStandardOutput());
    QVERIFY2(stdoutText.startsWith(output.first()), qPrintable(stdoutText));
    for (const QString& part : output)
        QVERIFY2(stdoutText.contains(part), qPrintable(part));
}

void TestDesktopFiles::startUpWithAFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<int>("message");
    QTest::newRow("good") << "radio.dat" << true << QMessageBox::NoIcon << int(TextId::NoText);
    QTest::newRow("missing") << "gone.dat" << false << QMessageBox::Warning
                             << int(TextId::FileCannotBeOpened);
    QTest::newRow("not a data file")
        << "notes.dat" << false << QMessageBox::Critical << int(TextId::IncorrectFileType);
    QTest::newRow("empty") << "empty.dat" << false << QMessageBox::Critical
                           << int(TextId::IncorrectFileType);
}

void TestDesktopFiles::startUpWithAFile() {
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(int, message);
    WriteDataFileWithChannel(Path(QStringLiteral("radio.dat")), QStringLiteral("145.50000"));
    WriteBytes(Path(QStringLiteral("notes.dat")), "shopping list\n");
    WriteBytes(Path(QStringLiteral("empty.dat")), QByteArray());
    MainWindow& w = startMainWindow();
    const QString untitledTitle = w.windowTitle();

    // What main() does with the file named on its command line.
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QCOMPARE(w.openNamedFile(Path(file)), opens);

    if (opens) {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(ws_.state.dataFilePath, QDir::toNativeSeparators(Path(file)));
        QVERIFY(w.windowTitle().contains(QDir::toNativeSeparators(Path(file))));
        QCOMPARE(Model().text(1, ColRx), QStringLiteral("145.50000"));
        QCOMPARE(RecentDataFiles(), QStringList{QDir::toNativeSeparators(Path(file))});
        return;
    }
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().icon, icon);
    // A file that cannot be read is named, with the reason after it.
    const QString text = LoadText(TextId(message), English);
    const QString expected = TextId(message) == TextId::FileCannotBeOpened
                                 ? text.arg(QDir::toNativeSeparators(Path(file)), QString())
                                 : text;
    QVERIFY2(boxes.last().text.startsWith(expected), qPrintable(boxes.last().text));
    QVERIFY(boxes.last().text.size() > expected.size() || expected == text);
    QCOMPARE(ws_.state.dataFilePath, UntitledFileName());
    QCOMPARE(w.windowTitle(), untitledTitle);
    QVERIFY(RecentDataFiles().isEmpty());
}

void TestDesktopFiles::fileThatCannotBeOpenedInChinese_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << "gone.dat";
    QTest::newRow("a folder") << "folder.dat";
    QTest::newRow("not a data file") << "notes.dat";
    QTest::newRow("empty") << "empty.dat";
}

void TestDesktopFiles::fileThatCannotBeOpenedInChinese() {
    QFETCH(QString, file);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.dat")));
    WriteBytes(Path(QStringLiteral("notes.dat")), "shopping list\n");
    WriteBytes(Path(QStringLiteral("empty.dat")), QByteArray());
    MainWindow& w = startMainWindow(Chinese);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    QVERIFY(!w.openNamedFile(Path(file)));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    KVM2_VERIFY_NO_ENGLISH(boxes.last().text, {QDir::toNativeSeparators(Path(file))});
}

// ---------------------------------------------------------------------------------------------
// Drops

void TestDesktopFiles::drop_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("rx");
    QTest::addColumn<bool>("opened");
    QTest::newRow("data file") << QStringList{"radio.dat"} << true << "145.50000" << true;
    QTest::newRow("data file in capitals")
        << QStringList{"RADIO2.DAT"} << true << "146.50000" << true;
    QTest::newRow("csv file") << QStringList{"list.csv"} << true << "147.00000" << false;
    QTest::newRow("other file") << QStringList{"notes.txt"} << false << "" << false;
    QTest::newRow("two files") << QStringList{"radio.dat", "list.csv"} << false << "" << false;
}

void TestDesktopFiles::drop() {
    QFETCH(QStringList, files);
    QFETCH(bool, taken);
    QFETCH(QString, rx);
    QFETCH(bool, opened);
    WriteDataFileWithChannel(Path(QStringLiteral("radio.dat")), QStringLiteral("145.50000"));
    WriteDataFileWithChannel(Path(QStringLiteral("RADIO2.DAT")), QStringLiteral("146.50000"));
    WriteBytes(Path(QStringLiteral("list.csv")), "Location,Name,Frequency\n1,A,147.000000\n");
    WriteBytes(Path(QStringLiteral("notes.txt")), "145.000\n");
    startMainWindow();
    QStringList paths;
    for (const QString& file : files)
        paths.append(Path(file));

    MessageBoxAnswerer boxes;
    // The CSV file goes through Import CSV's own dialog, accepted as it stands.
    ModalDialogDriver importDialog([](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), LoadText(TextId::ImportCsvTitle, English));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(Drop(paths), taken);

    QCOMPARE(boxes.count(), 0);
    QCOMPARE(importDialog.driven(), taken && !opened ? 1 : 0);
    QCOMPARE(Model().text(1, ColRx), rx);
    QCOMPARE(ws_.state.dataFilePath,
             opened ? QDir::toNativeSeparators(paths.first()) : UntitledFileName());
}

void TestDesktopFiles::dropOfADataFileAsksAboutChanges() {
    WriteDataFileWithChannel(Path(QStringLiteral("radio.dat")), QStringLiteral("145.50000"));
    startMainWindow();
    Model().setTexts(3, test::NewChannelTexts(QStringLiteral("440.00000")));

    {
        // The grid's edit is committed first, so it is an unsaved change; Cancel keeps it.
        MessageBoxAnswerer boxes({QMessageBox::Cancel});
        QVERIFY(Drop({Path(QStringLiteral("radio.dat"))}));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, LoadText(TextId::SaveChanges, English));
    }
    QCOMPARE(Model().text(3, ColRx), QStringLiteral("440.00000"));
    QCOMPARE(ws_.state.dataFilePath, UntitledFileName());

    MessageBoxAnswerer boxes({QMessageBox::No});
    QVERIFY(Drop({Path(QStringLiteral("radio.dat"))}));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(Model().text(1, ColRx), QStringLiteral("145.50000"));
    QCOMPARE(Model().text(3, ColRx), QString());
}

// ---------------------------------------------------------------------------------------------
// Recent files

// "kvm2 radio.dat" in a terminal: the title and the recent list hold the whole path, so the
// entry still opens when the program is started from elsewhere.
void TestDesktopFiles::relativeNameIsKeptWhole() {
    WriteDataFileWithChannel(Path(QStringLiteral("radio.dat")), QStringLiteral("145.50000"));
    MainWindow& w = startMainWindow();
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(Path(QString())));
    const bool opened = w.openNamedFile(QStringLiteral("radio.dat"));
    QVERIFY(QDir::setCurrent(started));
    QVERIFY(opened);
    const QString whole =
        QDir::toNativeSeparators(QFileInfo(Path(QStringLiteral("radio.dat"))).absoluteFilePath());
    QCOMPARE(ws_.state.dataFilePath, whole);
    QVERIFY(w.windowTitle().contains(whole));
    QCOMPARE(RecentDataFiles(), QStringList{whole});
    QCOMPARE(RecentEntries().size(), 1);
    QVERIFY(RecentEntries().first().contains(whole));
}

void TestDesktopFiles::recentListKeepsTheNewestSix() {
    QStringList list;
    for (int n = 1; n <= 8; ++n)
        list = WithRecentFile(list, QStringLiteral("/radios/%1.dat").arg(n));
    QCOMPARE(list, (QStringList{"/radios/8.dat", "/radios/7.dat", "/radios/6.dat", "/radios/5.dat",
                                "/radios/4.dat", "/radios/3.dat"}));
    // A file already on the list moves to its head, once; another spelling of it too.
    list = WithRecentFile(list, QStringLiteral("/radios/../radios/5.dat"));
    QCOMPARE(list, (QStringList{"/radios/../radios/5.dat", "/radios/8.dat", "/radios/7.dat",
                                "/radios/6.dat", "/radios/4.dat", "/radios/3.dat"}));
}

void TestDesktopFiles::recentFilesSurviveARestart_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("english") << int(English);
    QTest::newRow("chinese") << int(Chinese);
}

// The window comes back as large, where and as maximised as it was when the program ended.
void TestDesktopFiles::windowSurvivesARestart_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestDesktopFiles::windowSurvivesARestart() {
    QFETCH(bool, maximised);
    startMainWindow();
    window_->setGeometry(40, 50, 700, 520);
    const QRect normal = window_->geometry();
    if (maximised)
        window_->showMaximized();
    {
        MessageBoxAnswerer boxes;
        QVERIFY(window_->close());
    }
    startMainWindow();
    window_->show();
    QCOMPARE(window_->isMaximized(), maximised);
    if (!maximised)
        QCOMPARE(window_->geometry(), normal);
}

void TestDesktopFiles::recentFilesSurviveARestart() {
    QFETCH(int, language);
    const QString saved = QDir::toNativeSeparators(Path(QStringLiteral("saved.dat")));
    const QString opened = QDir::toNativeSeparators(Path(QStringLiteral("opened.dat")));
    WriteDataFileWithChannel(opened, QStringLiteral("145.50000"));

    startMainWindow(language);
    QCOMPARE(RecentEntries(), QStringList{QString()});
    QCOMPARE(window_->bars().menu(QStringLiteral("menuRecentFiles"))->actions().first()->text(),
             LoadText(TextId::NoRecentFiles, language));
    dialogs_->saveAnswer = saved;
    trigger("actionSaveAs");
    dialogs_->openAnswer = opened;
    trigger("actionOpen");
    QCOMPARE(RecentEntries(), (QStringList{"&1 " + opened, "&2 " + saved}));

    // Closing the program keeps the list; the next start shows it, in its language.
    {
        MessageBoxAnswerer boxes;
        QVERIFY(window_->close());
        QCOMPARE(boxes.count(), 0);
    }
    startMainWindow(language);
    QCOMPARE(window_->bars().menu(QStringLiteral("menuRecentFiles"))->title(),
             LoadText(TextId::MenuRecentFiles, language));
    QCOMPARE(RecentEntries(), (QStringList{"&1 " + opened, "&2 " + saved}));

    // An entry opens its file, and goes to the head of the list.
    RecentEntry(1)->trigger();
    QCOMPARE(ws_.state.dataFilePath, saved);
    QCOMPARE(RecentEntries(), (QStringList{"&1 " + saved, "&2 " + opened}));

    // A file that has gone is taken off the list with a message.
    QVERIFY(QFile::remove(opened));
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    RecentEntry(1)->trigger();
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.unexpected(), 0);
    QCOMPARE(boxes.last().text, LoadText(TextId::RecentFileMissing, language).arg(opened));
    QCOMPARE(ws_.state.dataFilePath, saved);
    QCOMPARE(RecentEntries(), QStringList{"&1 " + saved});
}

// ---------------------------------------------------------------------------------------------
// Folders and titles of the file questions

void TestDesktopFiles::questionsStartInTheFolderLastUsed() {
    QDir root(dir_->path());
    QVERIFY(root.mkpath(QStringLiteral("radios")));
    QVERIFY(root.mkpath(QStringLiteral("lists")));
    QVERIFY(root.mkpath(QStringLiteral("cwd")));
    const QString radios = QDir::toNativeSeparators(root.filePath(QStringLiteral("radios")));
    const QString lists = QDir::toNativeSeparators(root.filePath(QStringLiteral("lists")));
    WriteDataFileWithChannel(QDir(radios).filePath(QStringLiteral("fleet.dat")),
                             QStringLiteral("145.50000"));
    WriteBytes(QDir(lists).filePath(QStringLiteral("list.csv")),
               "Location,Name,Frequency\n1,A,147.000000\n");
    // Whatever the working folder is, the questions do not start there.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("cwd"))));

    startMainWindow();
    dialogs_->openAnswer.clear();
    trigger("actionOpen");
    QVERIFY(!dialogs_->openFolder.isEmpty());
    QVERIFY(QFileInfo(dialogs_->openFolder).isDir());
    QVERIFY(QFileInfo(dialogs_->openFolder) != QFileInfo(QDir::currentPath()));

    dialogs_->openAnswer = QDir(radios).filePath(QStringLiteral("fleet.dat"));
    trigger("actionOpen");
    {
        ModalDialogDriver importDialog([](QDialog* dialog) { dialog->reject(); });
        dialogs_->openAnswer = QDir(lists).filePath(QStringLiteral("list.csv"));
        trigger("actionImportCsv");
        QCOMPARE(importDialog.driven(), 1);
    }

    // Each kind of file has its own folder, and the next start still knows both.
    startMainWindow();
    dialogs_->openAnswer.clear();
    trigger("actionOpen");
    QCOMPARE(dialogs_->openFolder, radios);
    trigger("actionImportCsv");
    QCOMPARE(dialogs_->openFolder, lists);
    trigger("actionSaveAs");
    QCOMPARE(dialogs_->proposed, QDir::toNativeSeparators(QDir(radios).filePath("Untitled.dat")));
    trigger("actionExportCsv");
    QCOMPARE(dialogs_->proposed, QDir::toNativeSeparators(QDir(lists).filePath("Untitled.csv")));

    // A folder that has gone is not offered.
    QVERIFY(QDir(radios).removeRecursively());
    trigger("actionOpen");
    QVERIFY(dialogs_->openFolder != radios);
    QVERIFY(QFileInfo(dialogs_->openFolder).isDir());
}

void TestDesktopFiles::questionTitles_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("importCsv");
    QTest::addColumn<QString>("exportCsv");
    QTest::newRow("english") << int(English) << "Open"
                             << "Save As"
                             << "Import CSV"
                             << "Export CSV";
    QTest::newRow("chinese") << int(Chinese) << QStringLiteral("打开") << QStringLiteral("另存为")
                             << QStringLiteral("导入 CSV") << QStringLiteral("导出 CSV");
}

void TestDesktopFiles::questionTitles() {
    QFETCH(int, language);
    QFETCH(QString, open);
    QFETCH(QString, saveAs);
    QFETCH(QString, importCsv);
    QFETCH(QString, exportCsv);
    startMainWindow(language);
    trigger("actionOpen");
    QCOMPARE(dialogs_->openTitle, open);
    trigger("actionSaveAs");
    QCOMPARE(dialogs_->saveTitle, saveAs);
    trigger("actionImportCsv");
    QCOMPARE(dialogs_->openTitle, importCsv);
    trigger("actionExportCsv");
    QCOMPARE(dialogs_->saveTitle, exportCsv);
}

QTEST_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
