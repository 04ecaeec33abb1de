#include "clirun.h"
#include "simradio.h"

#include "storage/backups.h"
#include "storage/regkeys.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using test::CliRun;
using test::SaveImageFile;
using test::SimRadio;

namespace {

const QStringList CommandNames = {"pack", "unpack", "export",   "import", "info", "ports",
                                  "read", "write",  "settings", "model",  "diff"};

// Names that a Chinese text keeps as they are: the program and its commands, the values of
// --lang and --format, units, the columns and words of a CHIRP list, settings values, systems,
// and what scripts read (the keys of info, the results and columns of write).
const QStringList NamesKeptInChinese = {
    "kvm2-cli", "pack", "unpack", "export", "import", "info", "ports", "read", "write", "settings",
    "model", "en", "zh", "grid", "chirp", "MHz", "kHz", "Hz", "MiB", "Location", "Frequency",
    "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode",
    "CrossMode", "Mode", "TStep", "Skip", "Power", "High", "Mid", "Low", "split", "off",
    "BackupFolder", "TrafficLog", "PortN", "Backups", "Windows", "Linux", "macOS", "COMn",
    "model-byte", "band", "band-flag", "channels", "title", "unknown", "time", "port", "device",
    "result", "seconds", "detail", "written", "verified", "failed", "differs", "BeatShift",
    "Option",
    // the fields and values of diff's lines
    "diff", "rx", "tx", "dec", "enc", "power", "wn", "scan", "beat-shift", "bcl", "vox", "option",
    "name", "channel", "Empty", "Programmed", "features", "sq-level", "battery-save", "tot",
    "scan-mode", "beep", "roger-tone", "apo", "work-mode", "vox-gain", "vox-delay",
    "channel-display", "vox-inhibit", "Beat", "Shift1"};

// The English words of a text: runs of Latin letters other than option names (--lang, -o),
// placeholders in angle brackets, hexadecimal numbers, file names (IN.dat), words in capitals
// (placeholders such as PORT, abbreviations such as CSV) and NamesKeptInChinese.
QStringList EnglishWords(QString text) {
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.remove(QRegularExpression(QStringLiteral("(?<![\\w-])--?[a-z][\\w-]*")));
    text.remove(QRegularExpression(QStringLiteral("\\b0x[0-9A-Fa-f]+\\b")));
    QStringList words;
    const QRegularExpression token(QStringLiteral("(?<!\\w)[A-Za-z][\\w.-]*"));
    const QRegularExpression fileName(QStringLiteral("\\.(dat|bin|csv|log)$"));
    const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        QString word = match.captured();
        while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char('-')))
            word.chop(1);
        if (!word.contains(letters) || word == word.toUpper() || word.contains(fileName) ||
            NamesKeptInChinese.contains(word))
            continue;
        words << word;
    }
    return words;
}

} // namespace

class TestCliLanguage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void englishWordsAreFound_data();
    void englishWordsAreFound();
    void helpInChinese_data();
    void helpInChinese();
    void usageErrorsInChinese_data();
    void usageErrorsInChinese();
    void messagesInChinese_data();
    void messagesInChinese();
    void languageFromTheSettingsStore_data();
    void languageFromTheSettingsStore();
    void scriptOutputIsTheSameInEveryLanguage_data();
    void scriptOutputIsTheSameInEveryLanguage();
    void unknownLanguageIsRefused_data();
    void unknownLanguageIsRefused();
    void radioMessagesInChinese();
    void failedReadInChinese();

private:
    CliRun run(const QStringList& args) const { return test::RunCli(dir_->path(), args, 120000); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    static void storeLanguage(const QString& value);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCliLanguage::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(),
                          path(QStringLiteral("backups"))));
    RadioImage fresh;
    InitImage(fresh);
    QVERIFY(SaveImageFile(path(QStringLiteral("radio.dat")), fresh));
}

void TestCliLanguage::cleanup() {
    storeLanguage(QString());
    WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(), QString());
}

void TestCliLanguage::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

// The window's language, as the window stores it at exit ("0" English, "1" Chinese).
void TestCliLanguage::storeLanguage(const QString& value) {
    QVERIFY(WriteProgramSetting(QStringLiteral("Language"), value));
}

void TestCliLanguage::englishWordsAreFound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("a sentence") << "the data file" << QStringList{"the", "data", "file"};
    QTest::newRow("beside Chinese") << QString::fromUtf8("数据file文件") << QStringList{"file"};
    QTest::newRow("a word in capitals and a lower-case one") << "CSV table" << QStringList{"table"};
    QTest::newRow("what the help names")
        << QString::fromUtf8("用法：kvm2-cli export IN.dat --lang <en|zh> -o FILE，0x3D2，"
                             "traffic-COM3.log，KV-M2/Backups，MHz")
        << QStringList();
    QTest::newRow("single letters") << QString::fromUtf8("信道 N、A-Z、5 W") << QStringList();
}

void TestCliLanguage::englishWordsAreFound() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(EnglishWords(text), words);
}

void TestCliLanguage::helpInChinese_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("usage");
    QTest::newRow("program") << QStringList{"--lang", "zh", "--help"}
                             << QString::fromUtf8("用法：kvm2-cli COMMAND");
    QTest::newRow("program, -h first")
        << QStringList{"-h", "--lang=zh"} << QString::fromUtf8("用法：kvm2-cli COMMAND");
    for (const QString& command : CommandNames)
        QTest::newRow(qPrintable(command)) << QStringList{command, "--lang", "zh", "--help"}
                                           << QString::fromUtf8("用法：kvm2-cli %1 ").arg(command);
    QTest::newRow("--lang before the command")
        << QStringList{"--lang", "zh", "write", "-h"} << QString::fromUtf8("用法：kvm2-cli write ");
}

void TestCliLanguage::helpInChinese() {
    QFETCH(QStringList, args);
    QFETCH(QString, usage);
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    const QString help = QString::fromUtf8(result.out);
    QVERIFY2(help.startsWith(usage), qPrintable(help));
    const QStringList english = EnglishWords(help);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
}

void TestCliLanguage::usageErrorsInChinese_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("usage");
    const QString program = QString::fromUtf8("用法：kvm2-cli COMMAND");
    QTest::newRow("no command") << QStringList{"--lang", "zh"} << QString::fromUtf8("未给出命令")
                                << program;
    QTest::newRow("unknown command")
        << QStringList{"--lang", "zh", "dump"} << QString::fromUtf8("未知命令“dump”") << program;
    QTest::newRow("unknown option before the command")
        << QStringList{"--lang=zh", "--verify", "info"} << QString::fromUtf8("未知选项“--verify”")
        << program;
    QTest::newRow("unknown option")
        << QStringList{"info", "radio.dat", "--verbose", "--lang", "zh"}
        << QString::fromUtf8("未知选项“--verbose”") << QString::fromUtf8("用法：kvm2-cli info");
    QTest::newRow("file names") << QStringList{"pack", "image.bin", "--lang", "zh"}
                                << QString::fromUtf8("pack 需要 2 个文件名，而不是 1 个")
                                << QString::fromUtf8("用法：kvm2-cli pack");
    QTest::newRow("missing value")
        << QStringList{"export", "radio.dat", "--lang", "zh", "-o"}
        << QString::fromUtf8("“-o”后缺少值。") << QString::fromUtf8("用法：kvm2-cli export");
    QTest::newRow("value of a switch")
        << QStringList{"write", "--lang", "zh", "--verify=yes", "radio.dat"}
        << QString::fromUtf8("“--verify”不接受值。") << QString::fromUtf8("用法：kvm2-cli write");
    QTest::newRow("--format xml") << QStringList{"export", "radio.dat", "--format",
                                                 "xml",    "--lang",    "zh"}
                                  << QString::fromUtf8("--format 只能取 grid 或 chirp，不能取“xml”")
                                  << QString::fromUtf8("用法：kvm2-cli export");
    QTest::newRow("--start without --format chirp")
        << QStringList{"import", "radio.dat", "list.csv", "out.dat", "--start", "5", "--lang", "zh"}
        << QString::fromUtf8("--start 和 --strict 须与 --format chirp 一起使用")
        << QString::fromUtf8("用法：kvm2-cli import");
    QTest::newRow("device path without --pin")
        << QStringList{"ports", "/dev/ttyUSB0", "--lang", "zh"}
        << QString::fromUtf8("设备路径须与 --pin N 一起使用")
        << QString::fromUtf8("用法：kvm2-cli ports");
    QTest::newRow("read without -o")
        << QStringList{"read", "--port", "1", "--lang", "zh"}
        << QString::fromUtf8("必须给出 -o OUT.dat") << QString::fromUtf8("用法：kvm2-cli read");
    QTest::newRow("write without --port")
        << QStringList{"write", "radio.dat", "--lang", "zh"} << QString::fromUtf8("必须给出 --port")
        << QString::fromUtf8("用法：kvm2-cli write");
    QTest::newRow("--retries x") << QStringList{"write",     "radio.dat", "--port", "1",
                                                "--retries", "x",         "--lang", "zh"}
                                 << QString::fromUtf8("--retries 需要 0 或更大的次数，不能是“x”")
                                 << QString::fromUtf8("用法：kvm2-cli write");
}

void TestCliLanguage::usageErrorsInChinese() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, usage);
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    const QString err = QString::fromUtf8(result.err);
    const QString first = QStringLiteral("kvm2-cli: %1\n\n").arg(message);
    QVERIFY2(err.startsWith(first + usage), qPrintable(err));
    const QStringList english = EnglishWords(err.mid(first.size()));
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char(' '))));
}

void TestCliLanguage::messagesInChinese_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("raw image of another size")
        << QStringList{"pack", "short.bin", "out.dat", "--lang", "zh"} << 1
        << QString::fromUtf8("kvm2-cli: short.bin: 有 10 字节；原始映像应为 4096 字节\n");
    QTest::newRow("not a data file") << QStringList{"info", "text.dat", "--lang", "zh"} << 1
                                     << QString::fromUtf8("kvm2-cli: text.dat: 文件类型不正确。\n");
    QTest::newRow("empty data file")
        << QStringList{"unpack", "empty.dat", "out.bin", "--lang", "zh"} << 1
        << QString::fromUtf8("kvm2-cli: empty.dat: 文件为空，不是数据文件\n");
    QTest::newRow("model index")
        << QStringList{"model", "radio.dat", "out.dat", "13", "--lang", "zh"} << 2
        << QString::fromUtf8("kvm2-cli: 13: INDEX 必须是 0 到 12 的机型编号\n");
    QTest::newRow("setting given twice")
        << QStringList{"settings",
                       "radio.dat",
                       "out.dat",
                       QString::fromUtf8("哔音=关"),
                       QString::fromUtf8("哔音=开"),
                       "--lang",
                       "zh"}
        << 2 << QString::fromUtf8("kvm2-cli: 哔音: 给出了不止一次\n");
    QTest::newRow("CHIRP rows skipped")
        << QStringList{"import", "radio.dat", "list.csv", "out.dat", "--format",
                       "chirp",  "--strict",  "--lang",   "zh"}
        << 2
        << QString::fromUtf8("kvm2-cli: list.csv: 2 行中已导入 1 行，其中 0 行被更改；跳过 1 行\n"
                             "kvm2-cli: list.csv: 已拒绝（--strict），未写入 out.dat\n");
}

void TestCliLanguage::messagesInChinese() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    writeFile(QStringLiteral("short.bin"), QByteArray(10, '\0'));
    writeFile(QStringLiteral("text.dat"), "not a data file\n");
    writeFile(QStringLiteral("empty.dat"), QByteArray());
    writeFile(QStringLiteral("list.csv"),
              "Location,Frequency,Mode\r\n1,146.52,FM\r\n2,146.54,AM\r\n");
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(result.err).endsWith(message), result.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCliLanguage::languageFromTheSettingsStore_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("start"); // of standard output, or of standard error on a fault
    const QString chineseHelp = QString::fromUtf8("用法：kvm2-cli info IN.dat\n");
    const QString englishHelp = QStringLiteral("Usage: kvm2-cli info IN.dat\n");
    QTest::newRow("Chinese stored") << "1" << QStringList{"info", "--help"} << 0 << chineseHelp;
    QTest::newRow("Chinese stored, --lang en")
        << "1" << QStringList{"info", "--help", "--lang", "en"} << 0 << englishHelp;
    QTest::newRow("English stored") << "0" << QStringList{"info", "--help"} << 0 << englishHelp;
    QTest::newRow("English stored, --lang zh")
        << "0" << QStringList{"info", "--lang", "zh", "--help"} << 0 << chineseHelp;
    QTest::newRow("nothing stored") << "" << QStringList{"info", "--help"} << 0 << englishHelp;
    QTest::newRow("program usage, Chinese stored")
        << "1" << QStringList{"--help"} << 0 << QString::fromUtf8("用法：kvm2-cli COMMAND");
    QTest::newRow("program usage, Chinese stored, --lang en")
        << "1" << QStringList{"--lang", "en", "-h"} << 0
        << QStringLiteral("Usage: kvm2-cli COMMAND");
    QTest::newRow("usage error, Chinese stored")
        << "1" << QStringList{"pack", "image.bin"} << 2
        << QString::fromUtf8("kvm2-cli: pack 需要 2 个文件名，而不是 1 个\n\n用法：kvm2-cli pack");
    QTest::newRow("usage error, Chinese stored, --lang en before the command")
        << "1" << QStringList{"--lang", "en", "pack", "image.bin"} << 2
        << QStringLiteral("kvm2-cli: pack takes 2 file names, not 1\n\nUsage: kvm2-cli pack");
    QTest::newRow("the command's --lang wins over the program's")
        << "0" << QStringList{"--lang", "en", "info", "--lang", "zh", "-h"} << 0 << chineseHelp;
}

void TestCliLanguage::languageFromTheSettingsStore() {
    QFETCH(QString, stored);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, start);
    storeLanguage(stored);
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, exitCode);
    const QString shown = QString::fromUtf8(exitCode == 0 ? result.out : result.err);
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
}

void TestCliLanguage::scriptOutputIsTheSameInEveryLanguage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("info") << QStringList{"info", "radio.dat"} << QByteArray("model-byte: 0x");
    QTest::newRow("ports") << QStringList{"ports"}
                           << QByteArray("SLOT  DEVICE                          SOURCE\n");
    QTest::newRow("export: the table's words")
        << QStringList{"export", "radio.dat"} << QByteArray("CH.,Rx Freq,Tx Freq,");
    QTest::newRow("settings: the labels")
        << QStringList{"settings", "radio.dat"} << QByteArray("SQ Level: ");
}

void TestCliLanguage::scriptOutputIsTheSameInEveryLanguage() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, start);
    // With the window in Chinese, what scripts read stays as it is without --lang.
    storeLanguage(QStringLiteral("1"));
    const CliRun stored = run(args);
    const CliRun english = run(args + QStringList{"--lang", "en"});
    QCOMPARE(stored.exitCode, 0);
    QCOMPARE(english.exitCode, 0);
    QVERIFY2(stored.out.startsWith(start), stored.out.constData());
    QCOMPARE(stored.out, english.out);
}

void TestCliLanguage::unknownLanguageIsRefused_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("usage");
    const QString english = QStringLiteral("--lang takes en or zh, not \"xx\"");
    QTest::newRow("program") << "" << QStringList{"--lang", "xx"} << english
                             << "Usage: kvm2-cli COMMAND";
    QTest::newRow("before a command")
        << "" << QStringList{"--lang=xx", "info", "radio.dat"} << english << "Usage: kvm2-cli info";
    for (const QString& command : CommandNames)
        QTest::newRow(qPrintable(command)) << "" << QStringList{command, "--lang", "xx"} << english
                                           << QStringLiteral("Usage: kvm2-cli %1 ").arg(command);
    QTest::newRow("capitals") << "" << QStringList{"model", "--lang=ZH"}
                              << QStringLiteral("--lang takes en or zh, not \"ZH\"")
                              << "Usage: kvm2-cli model";
    QTest::newRow("Chinese stored") << "1" << QStringList{"unpack", "--lang", "xx"}
                                    << QString::fromUtf8("--lang 只能取 en 或 zh，不能取“xx”")
                                    << QString::fromUtf8("用法：kvm2-cli unpack");
}

void TestCliLanguage::unknownLanguageIsRefused() {
    QFETCH(QString, stored);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, usage);
    storeLanguage(stored);
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("kvm2-cli: %1\n\n%2").arg(message, usage)),
             qPrintable(err));
}

void TestCliLanguage::radioMessagesInChinese() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(sim.start({QStringLiteral("--fast")}));
    const CliRun result =
        run({QStringLiteral("write"), QStringLiteral("--lang"), QStringLiteral("zh"),
             QStringLiteral("--port"), sim.device(), QStringLiteral("radio.dat")});
    QCOMPARE(result.exitCode, 0);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QString::fromUtf8("备份：") +
                            QDir::toNativeSeparators(path(QStringLiteral("backups")))),
             qPrintable(err));
    QVERIFY2(err.contains(QString::fromUtf8("\n写入: 0%\n")), qPrintable(err));
    QVERIFY2(err.endsWith(QString::fromUtf8("\n写入完成。\n")), qPrintable(err));
    // The line for scripts keeps its result word.
    QVERIFY2(
        result.out.startsWith(sim.device().toUtf8() + ' ' + sim.device().toUtf8() + " written "),
        result.out.constData());
}

void TestCliLanguage::failedReadInChinese() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(
        sim.start({QStringLiteral("--fast"), QStringLiteral("--fault"), QStringLiteral("no-answer"),
                   QStringLiteral("--fault-frame"), QStringLiteral("3")}));
    const CliRun result =
        run({QStringLiteral("read"), QStringLiteral("--port"), sim.device(),
             QStringLiteral("--retries"), QStringLiteral("1"), QStringLiteral("-o"),
             QStringLiteral("out.dat"), QStringLiteral("--lang"), QStringLiteral("zh")});
    QCOMPARE(result.exitCode, 3);
    const QString err = QString::fromUtf8(result.err);
    QCOMPARE(err.count(QString::fromUtf8("kvm2-cli: 步骤 3 失败：")), 2);
    QVERIFY2(
        err.contains(QString::fromUtf8("kvm2-cli: 从访问码重新开始（第 1 次重试，共 1 次）\n")),
        qPrintable(err));
    QVERIFY2(err.contains(QString::fromUtf8("kvm2-cli: 读取在步骤 3 失败：")), qPrintable(err));
    QVERIFY2(err.endsWith(QString::fromUtf8("；传输已用 DONE 结束\n")), qPrintable(err));
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "tst_cli_language.moc"
