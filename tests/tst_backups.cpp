#include "messageboxhelper.h"
#include "radiosettings.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "shell/mainbars.h"
#include "shell/mainwindow.h"
#include "storage/backups.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace kvm2;
using kvm2::test::MessageBoxAnswerer;
using kvm2::test::SetBackupFolder;

namespace {

const QDateTime Moment(QDate(2026, 12, 21), QTime(14, 3, 7));

RadioImage RandomImage(quint32 seed) {
    QRandomGenerator random(seed);
    RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        image.set(a, static_cast<std::uint8_t>(random.bounded(256)));
    return image;
}

RadioImage LoadImageFile(const QString& path) {
    const LoadResult loaded = LoadDataFile(path);
    return loaded.status == LoadStatus::Ok ? loaded.image : RadioImage();
}

QString DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/KV-M2/Backups");
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the desktop would have been asked to open a file URL.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class TestBackups : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folder_data();
    void folder();
    void folderDoesNotFollowTheApplicationName();
    void savesADataFileNamedByTimeAndKind_data();
    void savesADataFileNamedByTimeAndKind();
    void createsMissingFolders();
    void sameSecondGetsDistinctNames();
    void neverReplacesWhatIsThere_data();
    void neverReplacesWhatIsThere();
    void folderThatCannotBeMade_data();
    void folderThatCannotBeMade();
    void openBackupFolder_data();
    void openBackupFolder();

private:
    QString Path(const QString& name) const { return dir_->filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestBackups::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(SetBackupFolder(QString()));
}

void TestBackups::cleanup() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    SetBackupFolder(QString());
    dir_.reset();
}

void TestBackups::folder_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("fromSetting");
    QTest::newRow("not set") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("  ") << false;
    QTest::newRow("a folder") << QStringLiteral("/srv/radio backups") << true;
    QTest::newRow("trailing separator") << QStringLiteral("/srv/radio backups/") << true;
}

void TestBackups::folder() {
    QFETCH(QString, setting);
    QFETCH(bool, fromSetting);
    QVERIFY(SetBackupFolder(setting));
    QCOMPARE(BackupFolder(), fromSetting ? QStringLiteral("/srv/radio backups") : DefaultFolder());
}

void TestBackups::folderDoesNotFollowTheApplicationName() {
    // kvm2 runs under the names below, kvm2-cli under none: both must find the same backups.
    const QString before = BackupFolder();
    const QString application = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationName(QStringLiteral("KV-M2"));
    QCoreApplication::setOrganizationName(QStringLiteral("KV-M2"));
    const QString named = BackupFolder();
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setOrganizationName(organisation);
    QCOMPARE(named, before);
    QCOMPARE(named, DefaultFolder());
}

void TestBackups::savesADataFileNamedByTimeAndKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("read") << int(BackupKind::Read) << "KV-M2 2026-12-21 14-03-07 read.dat";
    QTest::newRow("before write") << int(BackupKind::BeforeWrite)
                                  << "KV-M2 2026-12-21 14-03-07 before write.dat";
}

void TestBackups::savesADataFileNamedByTimeAndKind() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    const RadioImage image = RandomImage(1);
    const BackupResult backup =
        SaveBackup(dir_->path(), image, static_cast<BackupKind>(kind), Moment);
    QVERIFY2(backup.ok(), qPrintable(backup.error.text(English)));
    QCOMPARE(backup.path, Path(name));
    QCOMPARE(FilesIn(dir_->path()), QStringList{name});
    // The bytes File > Save writes for the image.
    QByteArray expected;
    QVERIFY(EncodeDataFile(image, expected));
    QCOMPARE(Contents(backup.path), expected);
    QVERIFY(LoadImageFile(backup.path) == image);
}

void TestBackups::createsMissingFolders() {
    const QString folder = Path(QStringLiteral("a/b/Backups"));
    const BackupResult backup = SaveBackup(folder, RandomImage(2), BackupKind::Read, Moment);
    QVERIFY2(backup.ok(), qPrintable(backup.error.text(English)));
    QCOMPARE(QFileInfo(backup.path).absolutePath(), folder);
    QVERIFY(LoadImageFile(backup.path) == RandomImage(2));
}

void TestBackups::sameSecondGetsDistinctNames() {
    QStringList paths;
    for (quint32 seed = 10; seed < 13; ++seed) {
        const BackupResult backup =
            SaveBackup(dir_->path(), RandomImage(seed), BackupKind::Read, Moment);
        QVERIFY2(backup.ok(), qPrintable(backup.error.text(English)));
        paths.append(backup.path);
    }
    const BackupResult later =
        SaveBackup(dir_->path(), RandomImage(13), BackupKind::Read, Moment.addSecs(1));
    QVERIFY(later.ok());
    paths.append(later.path);

    QCOMPARE(paths.at(0), Path(QStringLiteral("KV-M2 2026-12-21 14-03-07 read.dat")));
    QCOMPARE(paths.at(1), Path(QStringLiteral("KV-M2 2026-12-21 14-03-07-02 read.dat")));
    QCOMPARE(paths.at(2), Path(QStringLiteral("KV-M2 2026-12-21 14-03-07-03 read.dat")));
    QCOMPARE(paths.at(3), Path(QStringLiteral("KV-M2 2026-12-21 14-03-08 read.dat")));
    // Sorted by name, the files come in the order they were saved.
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    QCOMPARE(FilesIn(dir_->path()), names);
    for (quint32 seed = 10; seed < 14; ++seed)
        QVERIFY(LoadImageFile(paths.at(int(seed - 10))) == RandomImage(seed));
}

void TestBackups::neverReplacesWhatIsThere_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("a file of that name") << false;
    QTest::newRow("a folder of that name") << true;
}

void TestBackups::neverReplacesWhatIsThere() {
    QFETCH(bool, folder);
    const QString taken = Path(QStringLiteral("KV-M2 2026-12-21 14-03-07 before write.dat"));
    if (folder) {
        QVERIFY(QDir().mkpath(taken));
    } else {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("not a backup") > 0);
    }
    const BackupResult backup =
        SaveBackup(dir_->path(), RandomImage(3), BackupKind::BeforeWrite, Moment);
    QVERIFY2(backup.ok(), qPrintable(backup.error.text(English)));
    QCOMPARE(backup.path, Path(QStringLiteral("KV-M2 2026-12-21 14-03-07-02 before write.dat")));
    QVERIFY(LoadImageFile(backup.path) == RandomImage(3));
    QCOMPARE(QFileInfo(taken).isDir(), folder);
    if (!folder)
        QCOMPARE(Contents(taken), QByteArray("not a backup"));
}

void TestBackups::folderThatCannotBeMade_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("the folder is a file") << "plain";
    QTest::newRow("a file on the way") << "plain/Backups";
}

void TestBackups::folderThatCannotBeMade() {
    QFETCH(QString, folder);
    QFile plain(Path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const BackupResult backup = SaveBackup(Path(folder), RandomImage(4), BackupKind::Read, Moment);
    QVERIFY(!backup.ok());
    QCOMPARE(backup.error.text(English), QStringLiteral("the folder %1 cannot be created")
                                             .arg(QDir::toNativeSeparators(Path(folder))));
    QCOMPARE(FilesIn(dir_->path()), QStringList{QStringLiteral("plain")});
}

void TestBackups::openBackupFolder_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("opens");
    QTest::newRow("default folder") << QString() << int(English) << true;
    QTest::newRow("missing folder of the setting") << "new/Backups" << int(English) << true;
    QTest::newRow("cannot be made") << "plain/Backups" << int(English) << false;
    QTest::newRow("cannot be made, Chinese") << "plain/Backups" << int(Chinese) << false;
}

void TestBackups::openBackupFolder() {
    QFETCH(QString, setting);
    QFETCH(int, language);
    QFETCH(bool, opens);
    QFile plain(Path(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString folder = setting.isEmpty() ? DefaultFolder() : Path(setting);
    if (!setting.isEmpty())
        QVERIFY(SetBackupFolder(folder));
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");

    Workspace ws;
    MainWindow window(ws);
    window.show();
    ws.state.languageIndex = quint8(language);
    MessageBoxAnswerer boxes({QMessageBox::Ok});
    window.bars().action(QStringLiteral("actionOpenBackupFolder"))->trigger();

    if (opens) {
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QVERIFY(QFileInfo(folder).isDir());
    } else {
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(boxes.last().title, QStringLiteral("KV-M2"));
        // The reason is in the window's language too.
        const QString cannotBeMade = language == English
                                         ? QStringLiteral("the folder %1 cannot be created")
                                         : LoadText(TextId::FolderNotCreated, language);
        QCOMPARE(boxes.last().text, LoadText(TextId::FolderNotOpened, language)
                                        .arg(cannotBeMade.arg(QDir::toNativeSeparators(folder))));
    }
}

QTEST_MAIN(TestBackups)
#include "tst_backups.moc"
