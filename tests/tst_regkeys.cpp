/*
 * Checks a store of named text values that has two roots, the machine's and the current user's,
 * against the registry on Windows and against INI files elsewhere. A typical test writes through
 * the store, calls SimulateNextRun so that nothing is answered from memory, then reads back
 * through the store or looks past it at the key or file. initTestCase has to run first, since it
 * points the store at a place of this run's own, and init empties that place before each test
 * function and data row. The helpers at the top have the same names on both platforms where shared
 * tests need them, so those tests contain little platform code.
 */
#include "core/appstate.h"
#include "core/radioimage.h"
#include "storage/regkeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#ifdef Q_OS_WIN
#include <cstring>

#include <windows.h>
#endif

using namespace kvm2;

namespace {

// Asks for the machine's root, yet the answer can come from the user's: readsUserRootFirst expects
// the user's value to win when both exist. Use StoredValue to learn what the machine's root itself
// holds.
QString Read(const QString& name) {
    return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name);
}

// Lands under the machine's root unless the user's root already holds the value or the machine's
// cannot be written; writeFollowsUserValue and refusedWriteLandsUnderUserRoot cover those two
// cases. A test that needs a value in both roots therefore writes the machine's first.
bool Write(const QString& name, const QString& text) {
    return WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text);
}

// Addresses the user's root alone, so tests use it to tell where a value went: after a plain
// machine write it has to give empty text.
QString ReadUserValue(const QString& name) {
    return ReadRegValue(RegRoot::CurrentUser, ProgramKeyPath(), name);
}

bool WriteUserValue(const QString& name, const QString& text) {
    return WriteRegValue(RegRoot::CurrentUser, ProgramKeyPath(), name, text);
}

#ifdef Q_OS_WIN

// The registry as the test sees it from outside the store: the program's key below the test
// root, one for each root, and the program's real keys, which no test may change.

LPCWSTR Wide(const QString& text) {
    // The pointer leads into the string's own buffer and is valid only while that string lives
    // unchanged. A temporary, as in Wide(StoredKeyPath(root)), lasts until the end of the full
    // expression, which covers the call it is passed to; don't keep the result in a variable.
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

QString StoredKeyPath(RegRoot root) {
    return qEnvironmentVariable(RegistryRootVariable) +
           (root == RegRoot::CurrentUser ? QStringLiteral("\\CurrentUser\\")
                                         : QStringLiteral("\\LocalMachine\\")) +
           ProgramKeyPath();
}

// A failure to open for another reason than a missing key also counts as absent.
bool StoredKeyExists(RegRoot root) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(StoredKeyPath(root)), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Each value of a key: its name, and its type followed by its bytes.
QMap<QString, QByteArray> KeyValues(HKEY base, const QString& keyPath) {
    // A key that cannot be opened gives an empty map, the same as a key without values.
    QMap<QString, QByteArray> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(base, Wide(keyPath), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    // The index grows until RegEnumValueW fails, which is how the registry reports the end of the
    // list; another error would end the loop in the same way.
    for (DWORD index = 0;; ++index) {
        // Room for the longest value name the registry allows, 16383 characters, and its
        // terminator.
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = REG_NONE;
        DWORD size = 0;
        // The first of two calls passes no data buffer and only learns the type and the size, so
        // that the array below can be made to fit.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        // Four bytes of type come before the data, so a REG_DWORD takes 4 + 4 = 8 bytes. Keeping
        // the type lets a comparison of two maps notice a changed type as well as changed data.
        QByteArray bytes(sizeof(type) + size, '\0');
        std::memcpy(bytes.data(), &type, sizeof(type));
        // The call above replaced the capacity with the length of the name. Without this reset the
        // second call would find the buffer too small for the name and its terminator, and would
        // fail.
        nameLength = 16384;
        RegEnumValueW(key, index, name, &nameLength, nullptr, nullptr,
                      reinterpret_cast<LPBYTE>(bytes.data() + sizeof(type)), &size);
        values.insert(QString::fromWCharArray(name, nameLength), bytes);
    }
    RegCloseKey(key);
    return values;
}

// The names of the values under the local machine root.
QStringList StoredValueNames() {
    return KeyValues(HKEY_CURRENT_USER, StoredKeyPath(RegRoot::LocalMachine)).keys();
}

QByteArray Utf16Bytes(const QString& text) {
    // size() counts UTF-16 units of two bytes each and leaves the terminator out: "244" gives 6
    // bytes. Callers that want a terminator append QChar(0), which makes 8.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A text value as one root holds it, read past the store.
QString StoredValue(RegRoot root, const QString& name) {
    // The map compares names by case, unlike the registry, so the name has to be spelled as it was
    // stored.
    const QByteArray bytes = KeyValues(HKEY_CURRENT_USER, StoredKeyPath(root)).value(name);
    // A missing value comes back as an empty array, too short to hold the type, and gives a null
    // string.
    if (bytes.size() < int(sizeof(DWORD)))
        return QString();
    // Skips the type and takes two bytes for each character: "244" with its terminator is 4 + 8
    // bytes, hence four units, and the text is then cut at the first zero. The type itself is not
    // looked at.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 4),
                                      (bytes.size() - 4) / 2);
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

// Both real keys of the program, the machine's and the user's.
QMap<QString, QByteArray> RealProgramValues() {
    // The prefixes keep values of equal name apart, such as "machine Model" and "user Model";
    // without them the second insert would replace the first.
    QMap<QString, QByteArray> values;
    const QMap<QString, QByteArray> machine = KeyValues(HKEY_LOCAL_MACHINE, ProgramKeyPath());
    const QMap<QString, QByteArray> user = KeyValues(HKEY_CURRENT_USER, ProgramKeyPath());
    for (auto v = machine.cbegin(); v != machine.cend(); ++v)
        values.insert(QStringLiteral("machine ") + v.key(), v.value());
    for (auto v = user.cbegin(); v != user.cend(); ++v)
        values.insert(QStringLiteral("user ") + v.key(), v.value());
    return values;
}

// A value as another program may have left it: of another type, or text without terminator.
void StoreRawValue(const QString& name, DWORD type, const QByteArray& bytes) {
    // A failed QCOMPARE in this helper returns from the helper only. The test is marked as failed,
    // but its caller goes on.
    HKEY key = nullptr;
    // Creates the missing keys along the path too, which is needed because init has just deleted
    // the whole test root.
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(StoredKeyPath(RegRoot::LocalMachine)), 0,
                             nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
             LSTATUS(ERROR_SUCCESS));
    const LSTATUS status =
        RegSetValueExW(key, Wide(name), 0, type, reinterpret_cast<const BYTE*>(bytes.constData()),
                       static_cast<DWORD>(bytes.size()));
    // The key is closed before the status is compared, since a failed QCOMPARE returns at once and
    // would leave the handle open.
    RegCloseKey(key);
    QCOMPARE(status, LSTATUS(ERROR_SUCCESS));
}

void DeleteKeyTree(const QString& keyPath) {
    // The contents go first because RegDeleteKeyW refuses a key that still has subkeys. Neither
    // result is looked at, so a key that does not exist is no error.
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(keyPath));
    RegDeleteKeyW(HKEY_CURRENT_USER, Wide(keyPath));
}

#else

// Evaluated anew on each call, so the answer changes once initTestCase sets XDG_CONFIG_HOME:
// before that it is the real configuration folder, afterwards the temporary one.
QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The files of both roots lie in this one folder. Blocking the folder disables both roots, while
// blocking StoreFile() disables the machine's alone.
QString StoreFolder() {
    return ConfigHome() + QStringLiteral("/KV-M2");
}

// The file of the local machine root.
QString StoreFile() {
    return StoreFolder() + QStringLiteral("/KV-M2.ini");
}

// The file of the current user's root.
QString UserStoreFile() {
    return StoreFolder() + QStringLiteral("/KV-M2-user.ini");
}

// A value as the file of one root holds it, read past the store.
QString FileValue(const QString& file, const QString& name) {
    // QSettings takes slashes as group separators, so the backslashes of the key path appear as
    // slashes here, and the blank between two of them is a group of its own. A missing value gives
    // empty text.
    return QSettings(file, QSettings::IniFormat)
        .value(QStringLiteral("SoftWare/ /KV-M2/") + name)
        .toString();
}

// A folder where the local machine root's file should be: that root can be neither read nor
// written (even by root), the current user's still can.
void BlockMachineRoot() {
    // mkpath also creates the store folder above it. Call this before the machine's file exists,
    // since a folder cannot take the place of a file.
    QVERIFY(QDir().mkpath(StoreFile()));
}

// The program's key as the group it becomes in the file.
const QString kProgramGroup = QStringLiteral("SoftWare/ /KV-M2");

QString RootFile(RegRoot root) {
    return root == RegRoot::CurrentUser ? UserStoreFile() : StoreFile();
}

// The file stands for the key: it exists as soon as something was written to the root, whichever
// key that was. The folder that BlockMachineRoot makes counts as existing too.
bool StoredKeyExists(RegRoot root) {
    return QFileInfo::exists(RootFile(root));
}

// The names of the values under the local machine root.
QStringList StoredValueNames() {
    // childKeys lists only the values directly in the group, so those of a subkey such as Pins are
    // left out.
    QSettings file(StoreFile(), QSettings::IniFormat);
    file.beginGroup(kProgramGroup);
    return file.childKeys();
}

// A value as one root holds it, read past the store.
QString StoredValue(RegRoot root, const QString& name) {
    return FileValue(RootFile(root), name);
}

#endif

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each test the rows of
// the slot with its name and "_data". SimulateNextRun and WriteStoreFile stand outside the slots
// section because they would otherwise run as tests themselves.
class TestRegKeys : public QObject {
    Q_OBJECT

private:
#ifdef Q_OS_WIN
    // A path below HKEY_CURRENT_USER, without the names of the two roots that StoredKeyPath
    // appends. Deleting it clears both roots at once.
    QString testRoot_;
    // Filled before the store is redirected, and compared again in valuesLiveUnderTheTestRoot and
    // at the end of the run.
    QMap<QString, QByteArray> realValuesBefore_;

    // The registry keeps no copy in the process: the next read is the next run's.
    void SimulateNextRun() {}
#else
    // Held by pointer so that initTestCase decides when the folder is created. It is removed from
    // disk together with the test object.
    std::unique_ptr<QTemporaryDir> configHome_;
    QList<QFileInfo> realStoresBefore_;
    // Counts seconds and is never reset, so no two calls in a run set the same time, not even
    // across tests.
    int runs_ = 0;

    // QSettings keeps parsed files in a process-wide cache that it trusts while size and
    // modification time stay the same; a time never used before makes the next access parse
    // the file from disk, as the next run of the program would.
    void SimulateNextRun() {
        // The first call gives one second past the base time, the second call two. Both files may
        // share a stamp because each is only compared with its own earlier time.
        const QDateTime stamp = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(++runs_);
        for (const QString& path : {StoreFile(), UserStoreFile()}) {
            // Passes over a file not written yet, and over the folder that BlockMachineRoot puts
            // in its place, which could not be opened for writing.
            if (!QFileInfo(path).isFile())
                continue;
            QFile file(path);
            // setFileTime needs an open file. ReadWrite keeps the contents, whereas WriteOnly
            // alone would truncate the file and lose the values under test.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
    }

    // Replaces the whole machine file with the given bytes, bypassing the store, and ends as a new
    // run, so callers can read straight away.
    void WriteStoreFile(const QByteArray& contents) {
        QVERIFY(QDir().mkpath(StoreFolder()));
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        // Closing flushes the buffered bytes. If they reached the disk after SimulateNextRun, they
        // would change the modification time it has just set.
        file.close();
        SimulateNextRun();
    }
#endif

private slots:
#ifdef Q_OS_WIN
    void initTestCase() {
        // Has to come before the first write of the run, or the comparison at the end would start
        // from values a test had already changed.
        realValuesBefore_ = RealProgramValues();
        // A key of this run's own, also when the test runs outside CTest.
        testRoot_ = QStringLiteral("Software\\KV-M2 Tests\\tst_regkeys %1")
                        .arg(QCoreApplication::applicationPid());
        // The process number in the path keeps two runs at the same time from deleting each
        // other's keys. The comparison that follows makes sure the text comes back from the
        // environment unchanged.
        qputenv(RegistryRootVariable, testRoot_.toUtf8());
        QCOMPARE(qEnvironmentVariable(RegistryRootVariable), testRoot_);
    }

    // Data rows start empty as well, which the rows of missingValues and readsUserRootFirst depend
    // on, as they expect no value left by the row before.
    void init() {
        DeleteKeyTree(testRoot_);
    }

    // The keys go first, because a failed comparison returns at once and would leave them behind.
    void cleanupTestCase() {
        DeleteKeyTree(testRoot_);
        QCOMPARE(RealProgramValues(), realValuesBefore_);
    }
#else
    void initTestCase() {
        // Taken before XDG_CONFIG_HOME changes: afterwards StoreFile() and UserStoreFile() name
        // files in the temporary folder, and the real paths could no longer be had from them.
        realStoresBefore_ = {QFileInfo(StoreFile()), QFileInfo(UserStoreFile())};
        configHome_ = std::make_unique<QTemporaryDir>();
        QVERIFY(configHome_->isValid());
        // From here on the path helpers lead to the temporary folder. The comparison after it
        // stops the run if the platform does not follow this variable.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_->path()));
        QCOMPARE(ConfigHome(), configHome_->path());
        // QSettings resolves its folders once per process: had anything used it before this
        // point, the values below would land in the real configuration.
        const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KV-M2"),
                              QStringLiteral("KV-M2"));
        // Only the name is compared; making the probe writes no file. It also proves that
        // StoreFile() agrees with the place where QSettings keeps a user-scope INI file of these
        // names.
        QCOMPARE(probe.fileName(), StoreFile());
    }

    void init() {
        // unwritableLocationFails leaves a regular file under the folder's name, which
        // removeRecursively would not remove. In the usual case a folder is there, this call fails
        // without effect, and the next statement does the work. A folder that does not exist
        // counts as removed.
        QFile::remove(StoreFolder());
        QVERIFY(QDir(StoreFolder()).removeRecursively());
    }

    void cleanupTestCase() {
        for (const QFileInfo& before : realStoresBefore_) {
            // The stored path is used because StoreFile() leads to the temporary folder by now.
            const QFileInfo after(before.filePath());
            QCOMPARE(after.exists(), before.exists());
            if (after.exists()) {
                QCOMPARE(after.size(), before.size());
                QCOMPARE(after.lastModified(), before.lastModified());
            }
        }
    }
#endif

    // The middle component is a single blank and belongs to the path. In the INI texts of the
    // tests below it appears as %20.
    void programKeyPathHasBlankComponent() {
        QCOMPARE(ProgramKeyPath().split(QLatin1Char('\\')),
                 QStringList(
                     {QStringLiteral("SoftWare"), QStringLiteral(" "), QStringLiteral("KV-M2")}));
    }

    // The store itself knows no defaults: it gives empty text, and the two conversion functions
    // turn that into model 4 and language 0.
    void firstRunGivesDefaults() {
        const QString model = Read(QStringLiteral("Model"));
        const QString language = Read(QStringLiteral("Language"));
        QCOMPARE(model, QString());
        QCOMPARE(language, QString());
        QCOMPARE(ModelIndexFromSetting(model), quint8(4));
        QCOMPARE(LanguageIndexFromSetting(language), quint8(0));
        QVERIFY2(!StoredKeyExists(RegRoot::LocalMachine), "reading must not create the store");
        QVERIFY2(!StoredKeyExists(RegRoot::CurrentUser), "reading must not create the user's");
    }

    // Many rows hold characters that mean something in an INI file: commas separate list items, a
    // semicolon starts a comment, % starts an escape and a leading @ marks an encoded type. They
    // have to come back as plain text, and "&H10" must not turn into a number.
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal") << QStringLiteral("244");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("comma") << QStringLiteral("1,2");
        QTest::newRow("comma and blank") << QStringLiteral("1, 2");
        QTest::newRow("equals sign") << QStringLiteral("a=b");
        QTest::newRow("leading blank") << QStringLiteral(" leading blank");
        QTest::newRow("trailing blank") << QStringLiteral("trailing blank ");
        QTest::newRow("hexadecimal prefix") << QStringLiteral("&H10");
        QTest::newRow("chinese") << QStringLiteral("中文界面");
        QTest::newRow("quotes and backslashes") << QStringLiteral("C:\\Backup\\\"KV\" 'M2'");
        QTest::newRow("semicolon and hash") << QStringLiteral("x;y #z");
        QTest::newRow("section brackets") << QStringLiteral("[General]");
        QTest::newRow("variant marker") << QStringLiteral("@Variant(abc)");
        QTest::newRow("byte array marker") << QStringLiteral("@ByteArray(1)");
        QTest::newRow("line break and tab") << QStringLiteral("a\nb\tc");
        QTest::newRow("percent") << QStringLiteral("100%20");
        QTest::newRow("true") << QStringLiteral("true");
        // QCOMPARE takes null and empty text as equal, so this row does not tell a stored empty
        // value from a missing one. emptyUserValueHidesMachineValue shows that difference.
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(2000, QLatin1Char('x'));
        // The long rows exercise buffer sizes in the registry: with its terminator this one takes
        // 513 units, or 1026 bytes, and the row of 2000 characters takes 4002.
        QTest::newRow("512 characters") << QString(512, QLatin1Char('y'));
        QTest::newRow("long chinese") << QString(3000, QChar(0x4E2D));
        QTest::newRow("long folder") << QStringLiteral("D:\\") + QString(700, QLatin1Char('f'));
    }

    void roundTrip() {
        QFETCH(QString, text);
        QVERIFY(Write(QStringLiteral("Model"), text));
        // Without this step the INI store could answer from memory, and text damaged by the
        // escaping on disk would still pass.
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), text);
    }

    // A name is plain text, even where a key path would give a character a meaning: "Port\Pin" is
    // one value of the program's key, not the value Pin of a subkey Port.
    void valueNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("backslash") << QStringLiteral("Port\\Pin");
        QTest::newRow("blank") << QStringLiteral("Backup Folder");
        QTest::newRow("chinese") << QStringLiteral("型号");
        QTest::newRow("percent") << QStringLiteral("100%");
        QTest::newRow("equals sign") << QStringLiteral("a=b");
    }

    void valueNames() {
        QFETCH(QString, name);
        QVERIFY(Write(name, QStringLiteral("7")));
        SimulateNextRun();
        QCOMPARE(Read(name), QStringLiteral("7"));
    }

    void namesIgnoreCase_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("written lower, read capitalised")
            << QStringLiteral("language") << QStringLiteral("Language");
        QTest::newRow("written capitalised, read lower")
            << QStringLiteral("Language") << QStringLiteral("language");
        QTest::newRow("written upper, read mixed")
            << QStringLiteral("MODEL") << QStringLiteral("mOdEl");
    }

    // firstRunExitStoresFreshModelByte and exitThenStartUp depend on this rule, as they write
    // "language" and read "Language".
    void namesIgnoreCase() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QVERIFY(Write(written, QStringLiteral("1")));
        SimulateNextRun();
        QCOMPARE(Read(read), QStringLiteral("1"));
    }

    void writeReplacesValueOfOtherCase() {
        QVERIFY(Write(QStringLiteral("Language"), QStringLiteral("0")));
        QVERIFY(Write(QStringLiteral("language"), QStringLiteral("1")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Language")), QStringLiteral("1"));
        // Checks for a single value before first() is called, which needs a list that is not
        // empty. Either spelling may survive, so the names are compared without case.
        QCOMPARE(StoredValueNames().size(), 1);
        QCOMPARE(
            StoredValueNames().first().compare(QStringLiteral("language"), Qt::CaseInsensitive), 0);
    }

    void overwriteKeepsLastText() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("7")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("7"));
    }

    void keyPathIgnoresCase() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        const QString otherCase = QStringLiteral("SOFTWARE\\ \\kv-m2");
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, otherCase, QStringLiteral("Model"),
                              QStringLiteral("3")));
        SimulateNextRun();
        QCOMPARE(ReadRegValue(RegRoot::LocalMachine, otherCase, QStringLiteral("Model")),
                 QStringLiteral("3"));
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("3"));
        QCOMPARE(StoredValueNames(), QStringList(QStringLiteral("Model")));
#ifndef Q_OS_WIN
        QSettings file(StoreFile(), QSettings::IniFormat);
        // StoredValueNames looks into one group only, so a second group spelled "SOFTWARE/ /kv-m2"
        // would escape it; allKeys lists the whole file and would show it.
        QCOMPARE(file.allKeys(), QStringList(kProgramGroup + QStringLiteral("/Model")));
#endif
    }

    // The same name lives in the program's key as 244 and in its subkey Pins as 5, and neither
    // write may disturb the other.
    void valuesStayApart() {
        const QString otherKey = QStringLiteral("SoftWare\\ \\KV-M2\\Pins");
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        QVERIFY(Write(QStringLiteral("Backup"), QStringLiteral("D:\\KV-M2")));
        QVERIFY(WriteRegValue(RegRoot::LocalMachine, otherKey, QStringLiteral("Model"),
                              QStringLiteral("5")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("244"));
        QCOMPARE(Read(QStringLiteral("Backup")), QStringLiteral("D:\\KV-M2"));
        QCOMPARE(ReadRegValue(RegRoot::LocalMachine, otherKey, QStringLiteral("Model")),
                 QStringLiteral("5"));
        // Without the blank component the path names a different key. This would fail if the store
        // trimmed the blank or dropped the component as empty.
        QCOMPARE(ReadRegValue(RegRoot::LocalMachine, QStringLiteral("SoftWare\\KV-M2"),
                              QStringLiteral("Model")),
                 QString());
    }

    // The rows with similar names work in both directions: "Models" is longer than the stored name
    // and "型" is only its beginning, so a match on part of a name would show.
    void missingValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing stored") << QString() << ProgramKeyPath() << "Model";
        QTest::newRow("another value") << "Language" << ProgramKeyPath() << "Model";
        QTest::newRow("a longer name") << "Model" << ProgramKeyPath() << "Models";
        QTest::newRow("a missing subkey") << "Model" << ProgramKeyPath() + "\\Pins"
                                          << "Model";
        QTest::newRow("a parent key") << "Model"
                                      << "SoftWare\\ "
                                      << "Model";
        QTest::newRow("chinese name") << "型号" << ProgramKeyPath() << "型";
    }

    void missingValues() {
        QFETCH(QString, stored);
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        if (!stored.isEmpty()) {
            QVERIFY(Write(stored, QStringLiteral("244")));
            SimulateNextRun();
        }
        const QString read = ReadRegValue(RegRoot::LocalMachine, keyPath, name);
        // Stricter than a comparison with QString(), which would accept empty text as well: a
        // missing value has to read as null.
        QVERIFY(read.isNull());
    }

    // The first exit does not store the default the run started with. An untouched workspace
    // writes 255, and 255 is read as index 15, its low four bits, whereas the empty text of a
    // first run gives index 4.
    void firstRunExitStoresFreshModelByte() {
        Workspace first;
        first.startUp(Read(QStringLiteral("Model")), Read(QStringLiteral("Language")));
        QVERIFY(Write(QStringLiteral("Model"), first.modelSettingText()));
        QVERIFY(Write(QStringLiteral("language"), first.languageSettingText()));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("255"));
        QCOMPARE(Read(QStringLiteral("Language")), QStringLiteral("0"));

        Workspace next;
        next.startUp(Read(QStringLiteral("Model")), Read(QStringLiteral("Language")));
        QCOMPARE(next.state.modelIndex, quint8(15));
        QCOMPARE(next.state.languageIndex, quint8(0));
    }

    // The model text is the whole byte in decimal and the index its low four bits: 0xFC is stored
    // as "252" and gives 252 - 240 = 12 at the next start.
    void exitThenStartUp_data() {
        QTest::addColumn<int>("modelByte");
        QTest::addColumn<int>("languageIndex");
        QTest::addColumn<QString>("modelText");
        QTest::addColumn<int>("nextModelIndex");
        QTest::addColumn<int>("nextLanguageIndex");
        QTest::newRow("model 4, English") << 0xF4 << 0 << QStringLiteral("244") << 4 << 0;
        QTest::newRow("model 0, Chinese") << 0xF0 << 1 << QStringLiteral("240") << 0 << 1;
        QTest::newRow("model 12, Chinese") << 0xFC << 1 << QStringLiteral("252") << 12 << 1;
    }

    void exitThenStartUp() {
        QFETCH(int, modelByte);
        QFETCH(int, languageIndex);
        QFETCH(QString, modelText);
        QFETCH(int, nextModelIndex);
        QFETCH(int, nextLanguageIndex);

        Workspace first;
        first.startUp(Read(QStringLiteral("Model")), Read(QStringLiteral("Language")));
        // The two texts come from different places: the model's from this byte of the image, the
        // language's from the state. Both are set after startUp and before the texts are taken, as
        // a user's changes during a run would be.
        first.image.set(ImageAddress::ModelByte, static_cast<quint8>(modelByte));
        first.state.languageIndex = static_cast<quint8>(languageIndex);
        QVERIFY(Write(QStringLiteral("Model"), first.modelSettingText()));
        QVERIFY(Write(QStringLiteral("language"), first.languageSettingText()));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), modelText);

        Workspace next;
        next.startUp(Read(QStringLiteral("Model")), Read(QStringLiteral("Language")));
        QCOMPARE(int(next.state.modelIndex), nextModelIndex);
        QCOMPARE(int(next.state.languageIndex), nextLanguageIndex);
    }

    void writeLandsUnderMachineRoot() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        SimulateNextRun();
        QCOMPARE(StoredValue(RegRoot::LocalMachine, QStringLiteral("Model")),
                 QStringLiteral("244"));
        // The user's root must not even be created, so this looks for the key or file itself and
        // not just for the value.
        QVERIFY(!StoredKeyExists(RegRoot::CurrentUser));
        QCOMPARE(ReadUserValue(QStringLiteral("Model")), QString());
    }

    void readsUserRootFirst_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("expected");
        QTest::newRow("neither") << QString() << QString() << QString();
        QTest::newRow("machine only")
            << QStringLiteral("244") << QString() << QStringLiteral("244");
        QTest::newRow("user only") << QString() << QStringLiteral("3") << QStringLiteral("3");
        // The row that decides the order: with 244 in the machine's root and 3 in the user's, 3
        // has to be read.
        QTest::newRow("both") << QStringLiteral("244") << QStringLiteral("3")
                              << QStringLiteral("3");
    }

    void readsUserRootFirst() {
        QFETCH(QString, machine);
        QFETCH(QString, user);
        QFETCH(QString, expected);
        // The machine's value first: with the user's in place it would go there.
        if (!machine.isEmpty())
            QVERIFY(Write(QStringLiteral("Model"), machine));
        if (!user.isEmpty())
            QVERIFY(WriteUserValue(QStringLiteral("Model"), user));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), expected);
        // Read past the store, because Read would give the user's value here. It shows that the
        // user's write left the machine's value alone.
        QCOMPARE(StoredValue(RegRoot::LocalMachine, QStringLiteral("Model")), machine);
        QCOMPARE(ReadUserValue(QStringLiteral("Model")), user);
    }

    // Empty text in the user's root is a value and not a gap, so the read must not fall through to
    // the machine's folder. The store therefore has to tell an empty value from a missing one.
    void emptyUserValueHidesMachineValue() {
        QVERIFY(Write(QStringLiteral("BackupFolder"), QStringLiteral("/srv/radio backups")));
        QVERIFY(WriteUserValue(QStringLiteral("BackupFolder"), QString()));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("BackupFolder")), QString());
    }

    void writeFollowsUserValue() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        QVERIFY(WriteUserValue(QStringLiteral("Model"), QStringLiteral("3")));
        // The user's root holds Model by now, so the 7 replaces the 3 there and the machine's 244
        // stays. Had it gone to the machine's root, the next read would still give 3.
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("7")));
        QVERIFY(Write(QStringLiteral("language"), QStringLiteral("1")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("7"));
        QCOMPARE(ReadUserValue(QStringLiteral("Model")), QStringLiteral("7"));
        QCOMPARE(StoredValue(RegRoot::LocalMachine, QStringLiteral("Model")),
                 QStringLiteral("244"));
        // A value the user's root does not hold still goes to the machine's.
        QCOMPARE(StoredValue(RegRoot::LocalMachine, QStringLiteral("language")),
                 QStringLiteral("1"));
        QCOMPARE(ReadUserValue(QStringLiteral("Language")), QString());
    }

    // The opposite case to writeLandsUnderMachineRoot: a write to the user's root must not create
    // the machine's.
    void userRootStaysApartFromMachineRoot() {
        QVERIFY(WriteUserValue(QStringLiteral("Model"), QStringLiteral("3")));
        SimulateNextRun();
        QVERIFY(!StoredKeyExists(RegRoot::LocalMachine));
        QCOMPARE(StoredValue(RegRoot::CurrentUser, QStringLiteral("Model")), QStringLiteral("3"));
    }

#ifdef Q_OS_WIN
    void valuesOfOtherPrograms_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text with terminator")
            << int(REG_SZ) << Utf16Bytes(QStringLiteral("244") + QChar(0)) << "244";
        // The registry does not add a terminator by itself, so the text has to end with the stored
        // size, here 6 bytes, and not with a zero that may be absent.
        QTest::newRow("text without terminator")
            << int(REG_SZ) << Utf16Bytes(QStringLiteral("244")) << "244";
        QTest::newRow("text with more after its terminator")
            << int(REG_SZ) << Utf16Bytes(QStringLiteral("7") + QChar(0) + QStringLiteral("9"))
            << "7";
        QTest::newRow("long text without terminator")
            << int(REG_SZ) << Utf16Bytes(QString(1500, QChar(0x6587)))
            << QString(1500, QChar(0x6587));
        // The variable stays as written: the store gives back the text and does not expand it.
        QTest::newRow("expandable text")
            << int(REG_EXPAND_SZ) << Utf16Bytes(QStringLiteral("%TEMP%") + QChar(0)) << "%TEMP%";
        QTest::newRow("empty text") << int(REG_SZ) << QByteArray() << "";
        // The length is given because the literal contains zero bytes, at which a plain C string
        // would end. The bytes are little-endian, so 0xF4 comes first and reads as 244.
        QTest::newRow("number") << int(REG_DWORD) << QByteArray("\xf4\0\0\0", 4) << "244";
        // Numbers are unsigned: all bits set reads as 4294967295 and not as -1.
        QTest::newRow("large number")
            << int(REG_DWORD) << QByteArray("\xff\xff\xff\xff", 4) << "4294967295";
        // One byte is too short for a REG_DWORD, so the value is treated as having no text, as
        // binary data is.
        QTest::newRow("short number") << int(REG_DWORD) << QByteArray("\xf4", 1) << QString();
        QTest::newRow("bytes") << int(REG_BINARY) << QByteArray("244", 3) << QString();
    }

    void valuesOfOtherPrograms() {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        StoreRawValue(QStringLiteral("Model"), DWORD(type), bytes);
        QCOMPARE(Read(QStringLiteral("model")), expected);
    }

    void valuesLiveUnderTheTestRoot() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        const QMap<QString, QByteArray> stored =
            KeyValues(HKEY_CURRENT_USER, StoredKeyPath(RegRoot::LocalMachine));
        // Also guards the calls of first() below, which need a map that is not empty.
        QCOMPARE(stored.keys(), QStringList(QStringLiteral("Model")));
        DWORD type = REG_NONE;
        std::memcpy(&type, stored.first().constData(), sizeof(type));
        QCOMPARE(type, DWORD(REG_SZ));
        // Behind the four bytes of type the store has to write the terminator as well: "244" makes
        // 8 bytes.
        QCOMPARE(stored.first().mid(sizeof(type)), Utf16Bytes(QStringLiteral("244") + QChar(0)));
        QCOMPARE(RealProgramValues(), realValuesBefore_);
    }
#else
    // A write the machine's root refuses still succeeds, because it moves to the user's root, and
    // later reads find it there.
    void refusedWriteLandsUnderUserRoot() {
        BlockMachineRoot();
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        QVERIFY(Write(QStringLiteral("language"), QStringLiteral("1")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("244"));
        QCOMPARE(Read(QStringLiteral("Language")), QStringLiteral("1"));
        QCOMPARE(ReadUserValue(QStringLiteral("Model")), QStringLiteral("244"));
        QCOMPARE(ReadUserValue(QStringLiteral("Language")), QStringLiteral("1"));
        // The store must not clear the folder away to make room for its file.
        QVERIFY(QFileInfo(StoreFile()).isDir());
    }

    void machineValuesReadBesideUserValues() {
        BlockMachineRoot();
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("3")));
        // Values the machine's file held before, as an administrator left them.
        QVERIFY(QDir(StoreFile()).removeRecursively());
        // In an INI key the backslash separates groups and %20 is the blank, so the first entry is
        // "SoftWare/ /KV-M2/Model". Model now exists in both roots and Language only in the
        // machine's.
        WriteStoreFile("[SoftWare]\n%20\\KV-M2\\Model=244\n%20\\KV-M2\\Language=1\n");
        // The roots are searched for each value by itself: the user's 3 hides the machine's 244,
        // while Language, which the user's root lacks, still comes from the machine's.
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("3"));
        QCOMPARE(Read(QStringLiteral("Language")), QStringLiteral("1"));
    }

    void unwritableLocationFails() {
        // A regular file where the folder should be: even root cannot create the file below it.
        QFile blocker(StoreFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The fallback to the user's root cannot help here, as its file would lie in the same
        // blocked folder, so both writes have to report failure.
        QVERIFY(!Write(QStringLiteral("Model"), QStringLiteral("244")));
        QVERIFY(!WriteUserValue(QStringLiteral("Model"), QStringLiteral("244")));
        QCOMPARE(Read(QStringLiteral("Model")), QString());
    }

    // QSettings reports a format error for the line without an equals sign but keeps the entries
    // it could parse. The store must not take that for a failed write, nor lose the Model that was
    // there.
    void damagedFileIsStillWritten() {
        WriteStoreFile("[SoftWare]\n%20\\KV-M2\\Model=244\nno equals sign\n");
        QVERIFY(Write(QStringLiteral("language"), QStringLiteral("1")));
        SimulateNextRun();
        QCOMPARE(Read(QStringLiteral("Language")), QStringLiteral("1"));
        QCOMPARE(Read(QStringLiteral("Model")), QStringLiteral("244"));
    }

    void editedFile_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as written")
            << QByteArray("[SoftWare]\n%20\\KV-M2\\Model=244\n") << QStringLiteral("244");
        // The same key in another layout: the whole path may stand in the section header instead
        // of partly in front of the name.
        QTest::newRow("key as section")
            << QByteArray("[SoftWare\\%20\\KV-M2]\nModel=244\n") << QStringLiteral("244");
        QTest::newRow("other case")
            << QByteArray("[software]\n%20\\kv-m2\\model=3\n") << QStringLiteral("3");
        // QSettings parses an unquoted comma as a list of two items, and such a list gives empty
        // text when converted directly. The store has to join the items again to return "1,2".
        QTest::newRow("unquoted comma")
            << QByteArray("[SoftWare]\n%20\\KV-M2\\Model=1,2\n") << QStringLiteral("1,2");
        QTest::newRow("quoted") << QByteArray("[SoftWare]\n%20\\KV-M2\\Model=\"7\"\n")
                                << QStringLiteral("7");
        // This Model belongs to the key SoftWare and not to the program's key below it, so nothing
        // is found.
        QTest::newRow("other key") << QByteArray("[SoftWare]\nModel=244\n") << QString();
    }

    void editedFile() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        WriteStoreFile(contents);
        QCOMPARE(Read(QStringLiteral("Model")), expected);
    }

    // QSettings splits keys at slashes, so "Port/Pin" would become the value Pin of a group Port
    // and could not be told from a real subkey. A backslash in a name is allowed, as valueNames
    // shows.
    void unstorableNames_data() {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty name") << ProgramKeyPath() << QString();
        QTest::newRow("slash in name") << ProgramKeyPath() << QStringLiteral("Port/Pin");
        QTest::newRow("slash in key path")
            << QStringLiteral("SoftWare\\ \\KV-M2/Pins") << QStringLiteral("Pin");
    }

    void unstorableNames() {
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        QVERIFY(!WriteRegValue(RegRoot::LocalMachine, keyPath, name, QStringLiteral("1")));
        QVERIFY(!WriteRegValue(RegRoot::CurrentUser, keyPath, name, QStringLiteral("1")));
        // A refused write must leave nothing behind, and a refusal by one root must not send the
        // value to the other.
        QVERIFY(!QFileInfo::exists(StoreFile()));
        QVERIFY(!QFileInfo::exists(UserStoreFile()));
    }

    void fileInUserConfigLocation() {
        QVERIFY(Write(QStringLiteral("Model"), QStringLiteral("244")));
        // The added slash keeps a neighbouring folder whose name merely begins with the same
        // characters from passing.
        QVERIFY(StoreFile().startsWith(configHome_->path() + QLatin1Char('/')));
        QVERIFY(QFileInfo(StoreFile()).isFile());
        SimulateNextRun();
        QSettings file(StoreFile(), QSettings::IniFormat);
        QCOMPARE(file.value(kProgramGroup + QStringLiteral("/Model")).toString(),
                 QStringLiteral("244"));
    }
#endif
};

// Runs the tests with a QCoreApplication and needs no display. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRegKeys)
#include "tst_regkeys.moc"
