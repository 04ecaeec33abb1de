#include "clirun.h"
#include "storage/channelcsv.h"
#include "storage/chirpcsv.h"
#include "storage/compressor.h"
#include "storage/datafile.h"
#include "systemerrors.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace kvm2;
using Run = test::CliRun;

namespace {

ChannelTexts row(const QString& compact) {
    const QStringList parts = compact.split(QLatin1Char('|'));
    ChannelTexts t;
    for (int c = ColRx; c < GridColumnCount; ++c)
        t[c] = parts.at(c - 1);
    return t;
}

// A UHF radio with three channels, programmed the way the grid commits them.
RadioImage sampleImage() {
    RadioImage image;
    InitImage(image);
    image.set(ImageAddress::ModelByte, 0xF4);
    EncodeChannelTexts(
        image, 1,
        row(QStringLiteral(
            "446.00625|441.00625|D023N|67.0|Low|Narrow|No|Beat Shift1|On|On|Compand|AB 1")),
        English);
    EncodeChannelTexts(image, 17,
                       row(QStringLiteral("438.50000|430.50000|88.5|D754I|Mid|Wide|Yes|Beat Shift2|"
                                          "Off|On|Scramble|*+_-")),
                       English);
    EncodeChannelTexts(
        image, 128,
        row(QStringLiteral("145.12500|145.12500|None|None|High|Wide|Yes|Off|Off|Off|Off|")),
        English);
    return image;
}

QByteArray channelBytes(const RadioImage& image) {
    QByteArray bytes;
    for (int n = 1; n <= ChannelCount; ++n)
        bytes += image.toByteArray().mid(ChannelAddress(n), ChannelRecordSize);
    return bytes;
}

QByteArray dataFileBytes(const RadioImage& image) {
    QByteArray bytes;
    if (!EncodeDataFile(image, bytes))
        qFatal("image cannot be encoded");
    return bytes;
}

QByteArray compressed(QByteArray plain) {
    if (!CompressData(plain))
        qFatal("cannot compress");
    return plain;
}

const QString englishHeader = QStringLiteral(
    "CH.,Rx Freq,Tx Freq,Dec.,Enc.,TX Power,W/N,Scan Add,Beat Shift,BCL,VOX,OPTION,Alias\r\n");

// A channel list of the given form padded to exactly size bytes: blank lines after a grid
// table, a comment line after a CHIRP list.
QByteArray paddedList(bool chirp, qsizetype size) {
    QByteArray list = chirp ? QByteArray("Location,Frequency\r\n1,146.52\r\n#")
                            : englishHeader.toUtf8() + "5,145.50000,,,,,,,,,,,\r\n";
    list.append(size - list.size(), chirp ? 'x' : '\n');
    return list;
}

#ifdef Q_OS_UNIX
// Runs kvm2-cli in a folder with a limit on the size of the files it writes: a disk that
// fills up there. With stop, going past the limit ends the run as it would a killed one;
// without, the write that goes past it fails, as on a full disk.
test::CliRun RunCliWithFileSizeLimit(const QString& folder, const QStringList& args, rlim_t limit,
                                     bool stop, QProcess::ExitStatus& status) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setChildProcessModifier([limit, stop] {
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
        std::signal(SIGXFSZ, stop ? SIG_DFL : SIG_IGN);
    });
    process.start(QStringLiteral(KVM2_CLI_PATH), args);
    test::CliRun result;
    if (!process.waitForFinished(30000))
        return result;
    status = process.exitStatus();
    result.exitCode = status == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
#endif

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void init();
    void packThenUnpack();
    void packRefusesOtherSizes_data();
    void packRefusesOtherSizes();
    void exportThenImport_data();
    void exportThenImport();
    void exportText_data();
    void exportText();
    void importSubsetOverItsInput();
    void importFindsFormatAndLanguage_data();
    void importFindsFormatAndLanguage();
    void importRefusals_data();
    void importRefusals();
    void badDataFile_data();
    void badDataFile();
    void endlessInputIsRefused_data();
    void endlessInputIsRefused();
    void unwritableOutput_data();
    void unwritableOutput();
    void exportToAFullDevice();
    void exportToAFile_data();
    void exportToAFile();
    void exportToAFullDisk_data();
    void exportToAFullDisk();
    void exportAfterAKilledExport_data();
    void exportAfterAKilledExport();
    void chirpExport_data();
    void chirpExport();
    void chirpImport_data();
    void chirpImport();
    void chirpImportReport();
    void chirpQuotesAsChirpReadsThem();
    void chirpImportRefusals_data();
    void chirpImportRefusals();
    void chirpReportIsCut();
    void largeCsvIsRefused_data();
    void largeCsvIsRefused();
    void largeCsvFromAPipeIsRefused();
    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();
    void version();
    void info_data();
    void info();

private:
    Run run(const QStringList& args) const;
    QString path(const QString& name) const { return dir_->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    RadioImage loadImage(const QString& name) const;

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCli::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

Run TestCli::run(const QStringList& args) const {
    return test::RunCli(dir_->path(), args);
}

void TestCli::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
}

QByteArray TestCli::readFile(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RadioImage TestCli::loadImage(const QString& name) const {
    const LoadResult loaded = LoadDataFile(path(name));
    if (loaded.status != LoadStatus::Ok)
        qWarning("%s does not load", qPrintable(name));
    return loaded.image;
}

void TestCli::packThenUnpack() {
    const RadioImage image = sampleImage();
    writeFile(QStringLiteral("image.bin"), image.toByteArray());

    const Run pack = run({"pack", "image.bin", "radio.dat"});
    QCOMPARE(pack.exitCode, 0);
    QVERIFY(pack.out.isEmpty());
    QVERIFY(pack.err.isEmpty());
    QCOMPARE(readFile(QStringLiteral("radio.dat")), dataFileBytes(image));

    const Run unpack = run({"unpack", "radio.dat", "back.bin"});
    QCOMPARE(unpack.exitCode, 0);
    QVERIFY(unpack.err.isEmpty());
    QCOMPARE(readFile(QStringLiteral("back.bin")), image.toByteArray());
}

void TestCli::packRefusesOtherSizes_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte short") << RadioImage::Size - 1;
    QTest::newRow("one byte over") << RadioImage::Size + 1;
    QTest::newRow("plain form size") << int(PlainFormSize);
}

void TestCli::packRefusesOtherSizes() {
    QFETCH(int, size);
    writeFile(QStringLiteral("image.bin"), QByteArray(size, '\xFF'));
    const Run pack = run({"pack", "image.bin", "radio.dat"});
    QCOMPARE(pack.exitCode, 1);
    QVERIFY(pack.err.contains("image.bin"));
    QVERIFY(pack.err.contains(QByteArray::number(size) + " bytes"));
    QVERIFY(pack.err.contains("4096"));
    QVERIFY(!QFile::exists(path(QStringLiteral("radio.dat"))));
}

void TestCli::exportThenImport_data() {
    QTest::addColumn<QStringList>("langArgs");
    QTest::addColumn<int>("language");
    QTest::newRow("default English") << QStringList() << int(English);
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << int(English);
    QTest::newRow("--lang zh") << QStringList{"--lang", "zh"} << int(Chinese);
    QTest::newRow("--lang=zh") << QStringList{"--lang=zh"} << int(Chinese);
}

void TestCli::exportThenImport() {
    QFETCH(QStringList, langArgs);
    QFETCH(int, language);
    const RadioImage source = sampleImage();
    writeFile(QStringLiteral("source.dat"), dataFileBytes(source));
    RadioImage fresh;
    InitImage(fresh);
    fresh.set(ImageAddress::ModelByte, 0xF1);
    writeFile(QStringLiteral("fresh.dat"), dataFileBytes(fresh));

    const Run exported = run(QStringList{"export", "source.dat"} + langArgs);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(exported.err.isEmpty());
    QCOMPARE(exported.out, ChannelCsvText(source, language).toUtf8());
    writeFile(QStringLiteral("channels.csv"), exported.out);

    const Run imported =
        run(QStringList{"import", "fresh.dat", "channels.csv", "out.dat"} + langArgs);
    QCOMPARE(imported.exitCode, 0);
    QVERIFY(imported.out.isEmpty());
    QVERIFY(imported.err.isEmpty());
    const RadioImage result = loadImage(QStringLiteral("out.dat"));
    QCOMPARE(channelBytes(result), channelBytes(source));
    QCOMPARE(result.at(ImageAddress::ModelByte), std::uint8_t(0xF1));
    QCOMPARE(readFile(QStringLiteral("out.dat")), dataFileBytes(result));
}

void TestCli::exportText_data() {
    QTest::addColumn<QStringList>("langArgs");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("channel1");
    QTest::addColumn<QByteArray>("channel128");
    QTest::newRow("English") << QStringList() << englishHeader.toUtf8()
                             << QByteArray("1,446.00625,441.00625,D023N,67.0,Low,Narrow,No,"
                                           "Beat Shift1,On,On,Compand,AB 1\r\n")
                             << QByteArray("128,145.12500,145.12500,None,None,High,Wide,Yes,"
                                           "Off,Off,Off,Off,\r\n");
    QTest::newRow("Chinese") << QStringList{"--lang", "zh"}
                             << QStringLiteral("信道,接收频率,发射频率,解码,编码,发射功率,宽/窄,"
                                               "扫描添加,拍频偏移,繁忙锁定,声控,可选,别名\r\n")
                                    .toUtf8()
                             << QStringLiteral("1,446.00625,441.00625,D023N,67.0,低,窄带,否,"
                                               "拍频偏移1,开,开,压扩,AB 1\r\n")
                                    .toUtf8()
                             << QStringLiteral("128,145.12500,145.12500,无,无,高,宽带,是,关,关,关,"
                                               "关,\r\n")
                                    .toUtf8();
}

void TestCli::exportText() {
    QFETCH(QStringList, langArgs);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, channel1);
    QFETCH(QByteArray, channel128);
    writeFile(QStringLiteral("source.dat"), dataFileBytes(sampleImage()));
    const Run exported = run(QStringList{"export", "source.dat"} + langArgs);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(exported.out.startsWith(header + channel1)); // no byte order mark before it
    QVERIFY(exported.out.contains("\r\n2,,,,,,,,,,,,\r\n"));
    QVERIFY(exported.out.endsWith("\r\n" + channel128));
    QCOMPARE(exported.out.count("\r\n"), ChannelCount + 1);
}

void TestCli::importSubsetOverItsInput() {
    const RadioImage source = sampleImage();
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(source));
    writeFile(QStringLiteral("few.csv"),
              englishHeader.toUtf8() + "17,,,,,,,,,,,,\n5,145.0031,,,,,,,,,,,ab\n");
    const Run imported = run({"import", "radio.dat", "few.csv", "radio.dat"});
    QCOMPARE(imported.exitCode, 0);
    QVERIFY(imported.err.isEmpty());
    const RadioImage result = loadImage(QStringLiteral("radio.dat"));
    QVERIFY(DecodeChannel(result, 17).empty);
    const ChannelTexts expected = {"5",   "145.00500", "145.00500", "None", "None", "High", "Wide",
                                   "Yes", "Off",       "Off",       "Off",  "Off",  "AB"};
    QCOMPARE(DecodeChannelTexts(result, 5, English), expected);
    for (int n : {1, 128})
        QCOMPARE(DecodeChannelTexts(result, n, English), DecodeChannelTexts(source, n, English));
}

void TestCli::importFindsFormatAndLanguage_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    const QByteArray english =
        ChannelCsvHeader(English).join(u',').toUtf8() + "\r\n4,145.5,,,,Low,,,,,,,EN\r\n";
    const QByteArray chinese = ChannelCsvHeader(Chinese).join(u',').toUtf8() +
                               QStringLiteral("\r\n4,145.5,,,,低,,,,,,,EN\r\n").toUtf8();
    const QByteArray chirp = "Location,Name,Frequency,Power\r\n4,EN,145.500000,0.5W\r\n";
    QTest::newRow("English table") << english << QStringList() << 0;
    QTest::newRow("Chinese table") << chinese << QStringList() << 0;
    QTest::newRow("Chinese table, messages in English")
        << chinese << QStringList{"--lang", "en"} << 0;
    QTest::newRow("English table, messages in Chinese")
        << english << QStringList{"--lang", "zh"} << 0;
    QTest::newRow("CHIRP list") << chirp << QStringList() << 0;
    QTest::newRow("CHIRP list named") << chirp << QStringList{"--format", "chirp"} << 0;
    QTest::newRow("table read as a CHIRP list") << english << QStringList{"--format", "chirp"} << 2;
    QTest::newRow("CHIRP list read as a table") << chirp << QStringList{"--format", "grid"} << 2;
}

// Without --format and --lang the file says what it is, as in the window's Import CSV.
void TestCli::importFindsFormatAndLanguage() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    writeFile(QStringLiteral("list.csv"), csv);
    const Run imported = run(QStringList{"import", "radio.dat", "list.csv", "out.dat"} + options);
    QCOMPARE(imported.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
        return;
    }
    QVERIFY2(imported.err.isEmpty(), imported.err.constData());
    const ChannelRecord channel = DecodeChannel(loadImage(QStringLiteral("out.dat")), 4);
    QCOMPARE(channel.rxFreq, 14550000);
    QCOMPARE(channel.txPower, 0);
    QCOMPARE(channel.name, QStringLiteral("EN"));
}

void TestCli::importRefusals_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("langArgs");
    QTest::addColumn<QByteArray>("where");
    const QByteArray header = englishHeader.toUtf8();
    QTest::newRow("wrong column count") << header + "1,145,,,\r\n"
                                        << QStringList() << QByteArray("line 2, column 6");
    QTest::newRow("channel outside 1-128") << header + "129,145,,,,,,,,,,,\r\n"
                                           << QStringList() << QByteArray("line 2, column 1");
    QTest::newRow("channel repeated") << header + "3,145,,,,,,,,,,,\r\n3,146,,,,,,,,,,,\r\n"
                                      << QStringList() << QByteArray("line 3, column 1");
    QTest::newRow("Rx not a number") << header + "3,14S,,,,,,,,,,,\r\n"
                                     << QStringList() << QByteArray("line 2, column 2");
    QTest::newRow("Tx out of range") << header + "3,145,99,,,,,,,,,,\r\n"
                                     << QStringList() << QByteArray("line 2, column 3");
    QTest::newRow("unknown tone") << header + "3,145,,,66.0,,,,,,,,\r\n"
                                  << QStringList() << QByteArray("line 2, column 5");
    QTest::newRow("unknown word") << header + "3,145,,,,,,,,,,Compander,\r\n"
                                  << QStringList() << QByteArray("line 2, column 12");
    QTest::newRow("English word in a Chinese table, --lang zh")
        << ChannelCsvHeader(Chinese).join(u',').toUtf8() + "\r\n3,145,,,,,Wide,,,,,,\r\n"
        << QStringList{"--lang", "zh"} << QStringLiteral("第 2 行，第 7 列").toUtf8();
    QTest::newRow("English word in a Chinese table")
        << ChannelCsvHeader(Chinese).join(u',').toUtf8() + "\r\n3,145,,,,,Wide,,,,,,\r\n"
        << QStringList() << QByteArray("line 2, column 7");
    QTest::newRow("long name") << header + "3,145,,,,,,,,,,,ABCDEF\r\n"
                               << QStringList() << QByteArray("line 2, column 13");
    QTest::newRow("no header, read as a channel table")
        << QByteArray("3,145,,,,,,,,,,,\r\n") << QStringList{"--format", "grid"}
        << QByteArray("line 1, column 1");
    QTest::newRow("no header, read as what it is")
        << QByteArray("3,145,,,,,,,,,,,\r\n") << QStringList()
        << QByteArray("line 1: the header has no Frequency column");
    QTest::newRow("no header, in Chinese")
        << QByteArray("3,145,,,,,,,,,,,\r\n") << QStringList{"--lang", "zh"}
        << QStringLiteral("第 1 行：标题行中没有 Frequency 列").toUtf8();
    QTest::newRow("CHIRP list without channels")
        << QByteArray("Location,Frequency\r\n") << QStringList()
        << QByteArray("line 1: the file holds no channels");
    QTest::newRow("not UTF-8") << header + "3,145,,,,,,,,,,,\xE9\r\n"
                               << QStringList() << QByteArray("line 2:");
}

void TestCli::importRefusals() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, langArgs);
    QFETCH(QByteArray, where);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    writeFile(QStringLiteral("bad.csv"), csv);
    const Run imported = run(QStringList{"import", "radio.dat", "bad.csv", "out.dat"} + langArgs);
    QCOMPARE(imported.exitCode, 2);
    QVERIFY(imported.out.isEmpty());
    QVERIFY2(imported.err.startsWith("kvm2-cli: bad.csv: " + where), imported.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCli::badDataFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("content"); // null: the file does not exist
    QTest::addColumn<QByteArray>("message");

    QByteArray wrongSignature = BuildPlainForm(sampleImage());
    wrongSignature[0] = 's';
    const QTemporaryDir empty;
    const QByteArray missing =
        test::OpenErrorText(empty.filePath(QStringLiteral("in.dat"))).toUtf8();
    const struct {
        const char* name;
        QByteArray content;
        QByteArray message;
    } faults[] = {
        {"garbage", "hello world", "Incorrect File Type."},
        {"raw image", RadioImage().toByteArray(), "Incorrect File Type."},
        {"wrong length", compressed("SLQFEO short"), "Incorrect File Type."},
        {"wrong signature", compressed(wrongSignature), "Incorrect File Type."},
        {"empty", QByteArray(""), "empty"},
        {"missing", QByteArray(), missing},
        {"larger than any data file", QByteArray(MaxDataFileSize + 1, 'x'),
         "the file is larger than any data file (16 KiB at most)"},
    };
    // QString, not const char*: at -O3 GCC takes the list's elements for null pointers to %s.
    for (const QString command : {"unpack", "export", "import", "info"})
        for (const auto& fault : faults)
            QTest::addRow("%s %s", qPrintable(command), fault.name)
                << command << fault.content << fault.message;
}

void TestCli::badDataFile() {
    QFETCH(QString, command);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);
    if (!content.isNull())
        writeFile(QStringLiteral("in.dat"), content);
    writeFile(QStringLiteral("channels.csv"), englishHeader.toUtf8());
    QStringList args{command, "in.dat"};
    if (command == QLatin1String("unpack"))
        args << "out.bin";
    if (command == QLatin1String("import"))
        args << "channels.csv"
             << "out.dat";
    const Run result = run(args);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith("kvm2-cli: in.dat: "), result.err.constData());
    QVERIFY2(result.err.contains(message), result.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.bin"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

// Devices without end are read no further than any data file or image can be long.
void TestCli::endlessInputIsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("info") << QStringList{"info", "/dev/zero"}
                          << QByteArray("larger than any data file");
    QTest::newRow("unpack") << QStringList{"unpack", "/dev/zero", "out.bin"}
                            << QByteArray("larger than any data file");
    QTest::newRow("pack") << QStringList{"pack", "/dev/zero", "out.dat"}
                          << QByteArray("more than 4096 bytes");
}

void TestCli::endlessInputIsRefused() {
#ifdef Q_OS_UNIX
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run result = run(args);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), result.err.constData());
#else
    QSKIP("no endless device on this system");
#endif
}

void TestCli::unwritableOutput_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("subject");
    QTest::newRow("pack") << QStringList{"pack", "image.bin", "nowhere/out.dat"}
                          << QByteArray("nowhere/out.dat");
    QTest::newRow("unpack") << QStringList{"unpack", "radio.dat", "nowhere/out.bin"}
                            << QByteArray("nowhere/out.bin");
    QTest::newRow("import") << QStringList{"import", "radio.dat", "channels.csv", "nowhere/out.dat"}
                            << QByteArray("nowhere/out.dat");
    QTest::newRow("import, CSV missing")
        << QStringList{"import", "radio.dat", "missing.csv", "out.dat"}
        << QByteArray("missing.csv");
    QTest::newRow("import, CSV is a folder")
        << QStringList{"import", "radio.dat", "folder", "out.dat"} << QByteArray("folder");
    QTest::newRow("pack, input is a folder")
        << QStringList{"pack", "folder", "out.dat"} << QByteArray("folder");
}

void TestCli::unwritableOutput() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, subject);
    const RadioImage image = sampleImage();
    writeFile(QStringLiteral("image.bin"), image.toByteArray());
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(image));
    writeFile(QStringLiteral("channels.csv"), englishHeader.toUtf8());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    const Run result = run(args);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith("kvm2-cli: " + subject + ": "), result.err.constData());
    QVERIFY(result.err.size() > subject.size() + 14); // the reason follows
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("nowhere"))));
}

void TestCli::exportToAFullDevice() {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(KVM2_CLI_PATH), {"export", "radio.dat"});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().startsWith("kvm2-cli: standard output: "));
}

void TestCli::exportToAFile_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<bool>("existing");
    QTest::newRow("table, a new file") << QStringList() << QStringList{"-o", "out.csv"} << false;
    QTest::newRow("table over an older one")
        << QStringList() << QStringList{"--output=out.csv"} << true;
    QTest::newRow("CHIRP list, Chinese")
        << QStringList{"--format", "chirp", "--lang", "zh"} << QStringList{"-o", "out.csv"} << true;
    QTest::newRow("table, Chinese")
        << QStringList{"--lang", "zh"} << QStringList{"--output", "out.csv"} << true;
}

void TestCli::exportToAFile() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, output);
    QFETCH(bool, existing);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    if (existing)
        writeFile(QStringLiteral("out.csv"), QByteArray(20000, 'x'));
    const Run printed = run(QStringList{"export", "radio.dat"} + options);
    QCOMPARE(printed.exitCode, 0);

    const Run written = run(QStringList{"export", "radio.dat"} + options + output);
    QCOMPARE(written.exitCode, 0);
    QVERIFY(written.out.isEmpty());
    QVERIFY(written.err.isEmpty());
    QCOMPARE(readFile(QStringLiteral("out.csv")), printed.out);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"out.csv", "radio.dat"}));
}

void TestCli::exportToAFullDisk_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("table") << QStringList();
    QTest::newRow("CHIRP list") << QStringList{"--format", "chirp"};
}

void TestCli::exportToAFullDisk() {
#ifdef Q_OS_UNIX
    QFETCH(QStringList, options);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    const QByteArray old = "the list of yesterday\r\n";
    writeFile(QStringLiteral("out.csv"), old);
    // Past 100 bytes the disk is full; the new list is longer.
    QProcess::ExitStatus status = QProcess::CrashExit;
    const Run result = RunCliWithFileSizeLimit(
        dir_->path(), QStringList{"export", "radio.dat", "-o", "out.csv"} + options, 100, false,
        status);
    QCOMPARE(status, QProcess::NormalExit);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err, "kvm2-cli: out.csv: " + QByteArray(std::strerror(EFBIG)) + "\n");
    QCOMPARE(readFile(QStringLiteral("out.csv")), old);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"out.csv", "radio.dat"}));
#else
    QSKIP("needs a POSIX file size limit");
#endif
}

void TestCli::exportAfterAKilledExport_data() {
    QTest::addColumn<QString>("lookAlike"); // a file of the form of the save's temporary file
    QTest::addColumn<bool>("killed");       // an export was killed before
    QTest::addColumn<bool>("madeBefore");   // the file was there before that export
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("removed");
    QTest::newRow("left by the killed export") << "out.csv.QwErTy" << true << false << 500 << true;
    QTest::newRow("there before the killed export")
        << "out.csv.backup" << true << true << 500 << false;
    QTest::newRow("larger than what the killed export wrote")
        << "out.csv.QwErTy" << true << false << 20000 << false;
    QTest::newRow("no export was killed") << "out.csv.QwErTy" << false << false << 500 << false;
    QTest::newRow("another target's") << "old.csv.QwErTy" << true << false << 500 << false;
}

void TestCli::exportAfterAKilledExport() {
#ifdef Q_OS_UNIX
    QFETCH(QString, lookAlike);
    QFETCH(bool, killed);
    QFETCH(bool, madeBefore);
    QFETCH(int, size);
    QFETCH(bool, removed);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    const QByteArray old = "the list of yesterday\r\n";
    writeFile(QStringLiteral("out.csv"), old);
    const QByteArray lookAlikeBytes(size, 'x');
    if (madeBefore)
        writeFile(lookAlike, lookAlikeBytes);
    const QStringList args{"export", "radio.dat", "-o", "out.csv"};
    if (killed) {
        // The export is killed as soon as it writes past 100 bytes, in the middle of its save.
        QProcess::ExitStatus status = QProcess::NormalExit;
        RunCliWithFileSizeLimit(dir_->path(), args, 100, true, status);
        QCOMPARE(status, QProcess::CrashExit);
        QCOMPARE(readFile(QStringLiteral("out.csv")), old);
    }
    // Where a killed save's temporary file has a name, it is one of this form.
    if (!madeBefore)
        writeFile(lookAlike, lookAlikeBytes);

    const Run result = run(args);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QCOMPARE(readFile(QStringLiteral("out.csv")), ChannelCsvText(sampleImage(), English).toUtf8());
    QStringList expected{"out.csv", "radio.dat"};
    if (!removed)
        expected << lookAlike;
    expected.sort();
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), expected);
    if (!removed)
        QCOMPARE(readFile(lookAlike), lookAlikeBytes);
#else
    QSKIP("needs a POSIX file size limit");
#endif
}

void TestCli::chirpExport_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("chirp");
    QTest::newRow("--format chirp") << QStringList{"--format", "chirp"} << true;
    QTest::newRow("--format=chirp") << QStringList{"--format=chirp"} << true;
    QTest::newRow("--lang does not change it")
        << QStringList{"--lang", "zh", "--format", "chirp"} << true;
    QTest::newRow("--format grid") << QStringList{"--format", "grid"} << false;
    QTest::newRow("the last --format counts")
        << QStringList{"--format", "chirp", "--format", "grid"} << false;
}

void TestCli::chirpExport() {
    QFETCH(QStringList, options);
    QFETCH(bool, chirp);
    const RadioImage source = sampleImage();
    writeFile(QStringLiteral("source.dat"), dataFileBytes(source));
    const Run exported = run(QStringList{"export", "source.dat"} + options);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(exported.err.isEmpty());
    QCOMPARE(exported.out,
             (chirp ? ChirpCsvText(source) : ChannelCsvText(source, English)).toUtf8());
}

void TestCli::chirpImport_data() {
    QTest::addColumn<QString>("fixture"); // empty: the CHIRP export of the sample image
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("reportLines"); // standard error lines, the count included
    QTest::newRow("a clean list") << QString() << QStringList() << 0 << 0 << 0;
    QTest::newRow("a clean list, --strict") << QString() << QStringList{"--strict"} << 0 << 0 << 0;
    QTest::newRow("a clean list from channel 60")
        << QString() << QStringList{"--start", "60"} << 60 << 0 << 0;
    // 43 names and 16 powers of 50W of the list, and channels 1 and 17 of the sample image lose
    // their BCL, VOX, Beat Shift and Option, which a list of CHIRP's own has no columns for.
    QTest::newRow("FRS and GMRS") << "us-frs-gmrs.csv" << QStringList() << 0 << 0
                                  << 43 + 16 + 2 + 1;
    QTest::newRow("MURS from channel 100")
        << "us-murs.csv" << QStringList{"--start=100"} << 100 << 0 << 5 + 1;
    // 58 + 128 + 25 entries: the first 200, "and 11 more", the count.
    QTest::newRow("railroad from channel 1 runs out of channels")
        << "us-railroad.csv" << QStringList{"--start", "1"} << 1 << 0 << 200 + 1 + 1;
    QTest::newRow("--strict refuses a list with a report")
        << "generic.csv" << QStringList{"--strict"} << 0 << 2 << 86 + 40 + 2;
}

void TestCli::chirpImport() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, options);
    QFETCH(int, start);
    QFETCH(int, exitCode);
    QFETCH(int, reportLines);
    const RadioImage base = sampleImage();
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(base));
    QByteArray csv;
    if (fixture.isEmpty()) {
        csv = ChirpCsvText(base).toUtf8();
    } else {
        QFile file(QStringLiteral(KVM2_TEST_DATA_DIR "/chirp/") + fixture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        csv = file.readAll();
    }
    writeFile(QStringLiteral("list.csv"), csv);

    const Run imported = run(
        QStringList{"import", "radio.dat", "list.csv", "out.dat", "--format", "chirp"} + options);
    QCOMPARE(imported.exitCode, exitCode);
    QVERIFY(imported.out.isEmpty());
    QCOMPARE(int(imported.err.count('\n')), reportLines);
    for (const QByteArray& line : imported.err.split('\n'))
        QVERIFY2(line.isEmpty() || line.startsWith("kvm2-cli: list.csv: "), line.constData());
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
        QVERIFY(imported.err.endsWith("kvm2-cli: list.csv: refused (--strict), out.dat is not "
                                      "written\n"));
        return;
    }
    RadioImage expected = base;
    ApplyChannelRows(expected, ParseChirpCsvBytes(csv, English, start).rows);
    QCOMPARE(loadImage(QStringLiteral("out.dat")).toByteArray(), expected.toByteArray());
}

void TestCli::chirpImportReport() {
    QFile file(QStringLiteral(KVM2_TEST_DATA_DIR "/chirp/us-calling.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    writeFile(QStringLiteral("calling.csv"), file.readAll());
    RadioImage blank;
    InitImage(blank);
    writeFile(QStringLiteral("blank.dat"), dataFileBytes(blank));
    const Run imported =
        run({"import", "blank.dat", "calling.csv", "out.dat", "--format", "chirp", "--start", "7"});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.err,
             QByteArray("kvm2-cli: calling.csv: line 2, location 1: skipped: 52.525000 MHz is "
                        "outside 100-550 MHz\n"
                        "kvm2-cli: calling.csv: line 3, location 2, channel 7: changed: name "
                        "\"2m Call\" stored as \"2MCAL\"\n"
                        "kvm2-cli: calling.csv: line 4, location 3, channel 8: changed: name "
                        "\"220 Call\" stored as \"220CA\"\n"
                        "kvm2-cli: calling.csv: line 5, location 4, channel 9: changed: name "
                        "\"70cm Call\" stored as \"70CMC\"\n"
                        "kvm2-cli: calling.csv: 3 of 4 rows imported, 3 of them changed; 1 "
                        "skipped\n"));
    const RadioImage result = loadImage(QStringLiteral("out.dat"));
    const ChannelTexts expected = {"8",   "223.50000", "223.50000", "None", "None", "High", "Wide",
                                   "Yes", "Off",       "Off",       "Off",  "Off",  "220CA"};
    QCOMPARE(DecodeChannelTexts(result, 8, English), expected);
    for (int n = 1; n <= ChannelCount; ++n)
        QCOMPARE(DecodeChannel(result, n).empty, n < 7 || n > 9);
}

void TestCli::chirpImportRefusals_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("the grid's own table")
        << englishHeader.toUtf8() << QByteArray("line 1: the header has no Frequency column");
    QTest::newRow("empty") << QByteArray() << QByteArray("line 1: the header line is missing");
    QTest::newRow("not UTF-8") << QByteArray("Location,Name,Frequency\r\n1,\xE9,146.52\r\n")
                               << QByteArray("line 2: the line is not UTF-8 text");
}

// Quotes CHIRP's reader takes as they come are taken so too, and the row is reported.
void TestCli::chirpQuotesAsChirpReadsThem() {
    RadioImage blank;
    InitImage(blank);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(blank));
    writeFile(QStringLiteral("list.csv"), "Location,Frequency\r\n1,\"146.52\r\n");
    const Run imported = run({"import", "radio.dat", "list.csv", "out.dat"});
    QCOMPARE(imported.exitCode, 0);
    QVERIFY2(imported.err.startsWith("kvm2-cli: list.csv: line 2, location 1, channel 1: changed: "
                                     "the quotes of Frequency are not as a CSV file writes them"),
             imported.err.constData());
    QCOMPARE(DecodeChannel(loadImage(QStringLiteral("out.dat")), 1).rxFreq, 14652000);
}

void TestCli::chirpImportRefusals() {
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, message);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    writeFile(QStringLiteral("bad.csv"), csv);
    const Run imported = run({"import", "radio.dat", "bad.csv", "out.dat", "--format", "chirp"});
    QCOMPARE(imported.exitCode, 2);
    QVERIFY(imported.out.isEmpty());
    QVERIFY2(imported.err.startsWith("kvm2-cli: bad.csv: " + message), imported.err.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCli::chirpReportIsCut() {
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    QByteArray list = "Location,Frequency,Mode\r\n";
    for (int row = 1; row <= 250; ++row)
        list += QByteArray::number(row) + ",121.5,AM\r\n";
    writeFile(QStringLiteral("list.csv"), list);
    const Run imported = run({"import", "radio.dat", "list.csv", "out.dat", "--format", "chirp"});
    QCOMPARE(imported.exitCode, 0);
    const QByteArrayList lines = imported.err.split('\n');
    QCOMPARE(lines.size(), 200 + 2 + 1);
    QCOMPARE(lines[0], QByteArray("kvm2-cli: list.csv: line 2, location 1: skipped: mode AM cannot "
                                  "be stored: the radio has FM and NFM only"));
    QVERIFY2(lines[199].startsWith("kvm2-cli: list.csv: line 201, location 200: skipped: "),
             lines[199].constData());
    QCOMPARE(lines[200], QByteArray("kvm2-cli: list.csv: and 50 more"));
    QCOMPARE(lines[201],
             QByteArray("kvm2-cli: list.csv: 0 of 250 rows imported, 0 of them changed; 250 "
                        "skipped"));

    const Run chinese =
        run({"import", "radio.dat", "list.csv", "out.dat", "--format", "chirp", "--lang", "zh"});
    QCOMPARE(chinese.err.split('\n').at(200),
             QStringLiteral("kvm2-cli: list.csv: 另有 50 条").toUtf8());
}

void TestCli::largeCsvIsRefused_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("chirp");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("refused");
    const qsizetype limit = 4 * 1024 * 1024;
    QTest::newRow("table, 4 MiB") << QStringList() << false << limit << false;
    QTest::newRow("table, 4 MiB and a byte") << QStringList() << false << limit + 1 << true;
    QTest::newRow("CHIRP list, 4 MiB")
        << QStringList{"--format", "chirp"} << true << limit << false;
    QTest::newRow("CHIRP list, 4 MiB and a byte")
        << QStringList{"--format", "chirp"} << true << limit + 1 << true;
    QTest::newRow("CHIRP list, 50 MB")
        << QStringList{"--format", "chirp", "--strict"} << true << qsizetype(50000000) << true;
    QTest::newRow("CHIRP list, 4 MiB and a byte, Chinese")
        << QStringList{"--format", "chirp", "--lang", "zh"} << true << limit + 1 << true;
}

void TestCli::largeCsvIsRefused() {
    QFETCH(QStringList, options);
    QFETCH(bool, chirp);
    QFETCH(qsizetype, size);
    QFETCH(bool, refused);
    RadioImage blank;
    InitImage(blank);
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(blank));
    writeFile(QStringLiteral("big.csv"), paddedList(chirp, size));
    const Run imported = run(QStringList{"import", "radio.dat", "big.csv", "out.dat"} + options);
    if (!refused) {
        QCOMPARE(imported.exitCode, 0);
        QVERIFY(imported.err.isEmpty());
        QCOMPARE(
            DecodeChannelTexts(loadImage(QStringLiteral("out.dat")), chirp ? 1 : 5, English)[ColRx],
            chirp ? QStringLiteral("146.52000") : QStringLiteral("145.50000"));
        return;
    }
    QCOMPARE(imported.exitCode, 2);
    QVERIFY(imported.out.isEmpty());
    const int language = options.contains("zh") ? Chinese : English;
    QCOMPARE(
        imported.err,
        ("kvm2-cli: big.csv: " + LoadText(TextId::CsvTooLarge, language).arg(4) + "\n").toUtf8());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
}

void TestCli::largeCsvFromAPipeIsRefused() {
#ifdef Q_OS_UNIX
    writeFile(QStringLiteral("radio.dat"), dataFileBytes(sampleImage()));
    QProcess process;
    process.setWorkingDirectory(dir_->path());
    process.start(QStringLiteral(KVM2_CLI_PATH),
                  {"import", "radio.dat", "/dev/stdin", "out.dat", "--format", "chirp"});
    QVERIFY(process.waitForStarted());
    // More than the limit, and the reading stops past it: the rest is never taken in.
    process.write(paddedList(true, 6 * 1024 * 1024));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(
        process.readAllStandardError(),
        ("kvm2-cli: /dev/stdin: " + LoadText(TextId::CsvTooLarge, English).arg(4) + "\n").toUtf8());
    QVERIFY(!QFile::exists(path(QStringLiteral("out.dat"))));
#else
    QSKIP("needs /dev/stdin");
#endif
}

void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("usage");
    const QByteArray program = "Usage: kvm2-cli COMMAND";
    QTest::newRow("no command") << QStringList() << QByteArray("no command") << program;
    QTest::newRow("unknown command")
        << QStringList{"dump", "a.dat"} << QByteArray("unknown command \"dump\"") << program;
    QTest::newRow("option for a command")
        << QStringList{"--format", "chirp"} << QByteArray("unknown option \"--format\"") << program;
    QTest::newRow("--lang without a command")
        << QStringList{"--lang", "en"} << QByteArray("no command given") << program;
    QTest::newRow("pack, one file")
        << QStringList{"pack", "a.bin"} << QByteArray("takes 2 file names, not 1")
        << QByteArray("Usage: kvm2-cli pack IMAGE.bin OUT.dat");
    QTest::newRow("unpack, three files")
        << QStringList{"unpack", "a", "b", "c"} << QByteArray("takes 2 file names, not 3")
        << QByteArray("Usage: kvm2-cli unpack IN.dat OUT.bin");
    QTest::newRow("export, no file") << QStringList{"export"} << QByteArray("takes 1 file names")
                                     << QByteArray("Usage: kvm2-cli export IN.dat [--format "
                                                   "grid|chirp] [--lang en|zh] [-o FILE]");
    QTest::newRow("import, two files")
        << QStringList{"import", "a.dat", "b.csv"} << QByteArray("takes 3 file names, not 2")
        << QByteArray("Usage: kvm2-cli import IN.dat CHANNELS.csv OUT.dat");
    QTest::newRow("info, two files") << QStringList{"info", "a.dat", "b.dat"} << QByteArray("not 2")
                                     << QByteArray("Usage: kvm2-cli info");
    QTest::newRow("unknown option")
        << QStringList{"export", "a.dat", "--verbose"} << QByteArray("unknown option \"--verbose\"")
        << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("short unknown option")
        << QStringList{"info", "-v", "a.dat"} << QByteArray("unknown option \"-v\"")
        << QByteArray("Usage: kvm2-cli info");
    QTest::newRow("--retries where it does not apply")
        << QStringList{"pack", "a.bin", "b.dat", "--retries", "1"}
        << QByteArray("unknown option \"--retries\"") << QByteArray("Usage: kvm2-cli pack");
    QTest::newRow("--lang fr") << QStringList{"export", "a.dat", "--lang", "fr"}
                               << QByteArray("--lang takes en or zh, not \"fr\"")
                               << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("--lang=EN") << QStringList{"export", "a.dat", "--lang=EN"}
                               << QByteArray("not \"EN\"") << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("--lang without value")
        << QStringList{"import", "a.dat", "b.csv", "c.dat", "--lang"}
        << QByteArray("Missing value after '--lang'") << QByteArray("Usage: kvm2-cli import");
    QTest::newRow("--format xml") << QStringList{"export", "a.dat", "--format", "xml"}
                                  << QByteArray("--format takes grid or chirp, not \"xml\"")
                                  << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("--format without value")
        << QStringList{"import", "a.dat", "b.csv", "c.dat", "--format"}
        << QByteArray("Missing value after '--format'") << QByteArray("Usage: kvm2-cli import");
    QTest::newRow("--format where it does not apply")
        << QStringList{"pack", "a.bin", "b.dat", "--format=chirp"}
        << QByteArray("unknown option \"--format=chirp\"") << QByteArray("Usage: kvm2-cli pack");
    QTest::newRow("--start without --format chirp")
        << QStringList{"import", "a.dat", "b.csv", "c.dat", "--start", "5"}
        << QByteArray("--start and --strict go with --format chirp")
        << QByteArray("Usage: kvm2-cli import");
    QTest::newRow("--strict with --format grid")
        << QStringList{"import", "a.dat", "b.csv", "c.dat", "--strict", "--format", "grid"}
        << QByteArray("--start and --strict go with --format chirp")
        << QByteArray("Usage: kvm2-cli import");
    for (const char* start : {"0", "129", "x", "5.5"})
        QTest::addRow("--start %s", start) << QStringList{"import",   "a.dat", "b.csv",   "c.dat",
                                                          "--format", "chirp", "--start", start}
                                           << QByteArray("--start takes a channel number 1-128")
                                           << QByteArray("Usage: kvm2-cli import");
    QTest::newRow("--start without value")
        << QStringList{"import", "a.dat", "b.csv", "c.dat", "--format=chirp", "--start"}
        << QByteArray("Missing value after '--start'") << QByteArray("Usage: kvm2-cli import");
    QTest::newRow("--strict on export")
        << QStringList{"export", "a.dat", "--format=chirp", "--strict"}
        << QByteArray("unknown option \"--strict\"") << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("-o without value")
        << QStringList{"export", "a.dat", "-o"} << QByteArray("Missing value after '-o'")
        << QByteArray("Usage: kvm2-cli export");
    QTest::newRow("--start on export")
        << QStringList{"export", "a.dat", "--format=chirp", "--start", "3"}
        << QByteArray("unknown option \"--start\"") << QByteArray("Usage: kvm2-cli export");
}

void TestCli::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, usage);
    const Run result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith("kvm2-cli: "), result.err.constData());
    QVERIFY2(result.err.contains(message), result.err.constData());
    QVERIFY2(result.err.contains(usage), result.err.constData());
}

void TestCli::help_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("usage");
    QTest::addColumn<QByteArrayList>("lines"); // further lines the help has
    const QByteArrayList commands = {"  pack IMAGE.bin OUT.dat",
                                     "  unpack IN.dat OUT.bin",
                                     "  export IN.dat",
                                     "  import IN.dat",
                                     "  info IN.dat",
                                     "  ports [--pin N PATH | --unpin N]",
                                     "  read --port PORT",
                                     "  write --port PORT",
                                     "  settings IN.dat",
                                     "  model IN.dat"};
    QTest::newRow("--help") << QStringList{"--help"} << QByteArray("Usage: kvm2-cli COMMAND")
                            << commands + QByteArrayList{"       kvm2-cli --version"};
    QTest::newRow("-h") << QStringList{"-h"} << QByteArray("Usage: kvm2-cli COMMAND") << commands;
    QTest::newRow("pack") << QStringList{"pack", "--help"}
                          << QByteArray("Usage: kvm2-cli pack IMAGE.bin OUT.dat\n")
                          << QByteArrayList{"  -h, --help", "  IMAGE.bin", "  OUT.dat"};
    QTest::newRow("unpack") << QStringList{"unpack", "--help"}
                            << QByteArray("Usage: kvm2-cli unpack IN.dat OUT.bin\n")
                            << QByteArrayList{"  IN.dat", "  OUT.bin"};
    QTest::newRow("export") << QStringList{"export", "--help"}
                            << QByteArray("Usage: kvm2-cli export IN.dat [--format grid|chirp] "
                                          "[--lang en|zh] [-o FILE]\n")
                            << QByteArrayList{"  --format <grid|chirp>", "  --lang <en|zh>",
                                              "  -o, --output <FILE>",
                                              "-o FILE is the way to write a file"};
    QTest::newRow("import")
        << QStringList{"import", "--help"}
        << QByteArray("Usage: kvm2-cli import IN.dat CHANNELS.csv OUT.dat [--format grid|chirp "
                      "[--start N] [--strict]] [--lang en|zh]\n")
        << QByteArrayList{"  --start <N>", "  --strict", "  CHANNELS.csv"};
    QTest::newRow("info") << QStringList{"info", "--help"}
                          << QByteArray("Usage: kvm2-cli info IN.dat\n")
                          << QByteArrayList{"  model-byte  the byte at 0x3D2 in hexadecimal"};
    QTest::newRow("ports") << QStringList{"ports", "-h"}
                           << QByteArray("Usage: kvm2-cli ports [--pin N PATH | --unpin N]\n")
                           << QByteArrayList{"  --pin <N>", "  --unpin <N>", "  PATH"};
    QTest::newRow("write") << QStringList{"write", "--help"}
                           << QByteArray("Usage: kvm2-cli write --port PORT")
                           << QByteArrayList{"  --port <PORT>",       "  --retries <N>",
                                             "  --log <FILE>",        "  --verify",
                                             "  --report <FILE.csv>", "  IN.dat"};
    QTest::newRow("settings") << QStringList{"settings", "--help"}
                              << QByteArray("Usage: kvm2-cli settings IN.dat [OUT.dat "
                                            "[LABEL=VALUE...]] [--lang en|zh]\n")
                              << QByteArrayList{"  OUT.dat", "  LABEL=VALUE"};
    QTest::newRow("help among other arguments")
        << QStringList{"export", "missing.dat", "--lang", "fr", "-h"}
        << QByteArray("Usage: kvm2-cli export IN.dat") << QByteArrayList();
    QTest::newRow("help despite an unknown option")
        << QStringList{"pack", "--verbose", "--help"} << QByteArray("Usage: kvm2-cli pack")
        << QByteArrayList();
}

void TestCli::help() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, usage);
    QFETCH(QByteArrayList, lines);
    const Run result = run(args);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QVERIFY2(result.out.startsWith(usage), result.out.constData());
    for (const QByteArray& line : lines)
        QVERIFY2(result.out.contains('\n' + line), line.constData());
}

void TestCli::version() {
    const Run result = run({"--version"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray("kvm2-cli " KVM2_VERSION "\n"));
    QCOMPARE(result.err, QByteArray());
}

void TestCli::info_data() {
    QTest::addColumn<int>("modelByte");
    QTest::addColumn<int>("bandFlag");
    QTest::addColumn<bool>("programmed");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("UHF 400-470") << 0xF4 << 0xFF << true
                                 << QByteArray("model-byte: 0xF4\n"
                                               "model: 4\n"
                                               "band: 400 - 470(MHz)\n"
                                               "band-flag: UHF\n"
                                               "channels: 3\n");
    QTest::newRow("VHF 136-150") << 0xF1 << 0xFE << false
                                 << QByteArray("model-byte: 0xF1\n"
                                               "model: 1\n"
                                               "band: 136 - 150(MHz)\n"
                                               "band-flag: VHF\n"
                                               "channels: 0\n");
    QTest::newRow("VHF 150-174, other flag bits") << 0xF0 << 0x02 << true
                                                  << QByteArray("model-byte: 0xF0\n"
                                                                "model: 0\n"
                                                                "band: 150 - 174(MHz)\n"
                                                                "band-flag: VHF\n"
                                                                "channels: 3\n");
    QTest::newRow("UHF 370-390") << 0xFC << 0x01 << true
                                 << QByteArray("model-byte: 0xFC\n"
                                               "model: 12\n"
                                               "band: 370 - 390(MHz)\n"
                                               "band-flag: UHF\n"
                                               "channels: 3\n");
    QTest::newRow("fresh image") << 0xFF << 0xFF << false
                                 << QByteArray("model-byte: 0xFF\n"
                                               "model: unknown (0xFF)\n"
                                               "band: unknown\n"
                                               "band-flag: UHF\n"
                                               "channels: 0\n");
    QTest::newRow("low nibble past the models") << 0xFD << 0x01 << true
                                                << QByteArray("model-byte: 0xFD\n"
                                                              "model: unknown (0xFD)\n"
                                                              "band: unknown\n"
                                                              "band-flag: UHF\n"
                                                              "channels: 3\n");
    QTest::newRow("high nibble not F") << 0x04 << 0xFF << true
                                       << QByteArray("model-byte: 0x04\n"
                                                     "model: unknown (0x04)\n"
                                                     "band: unknown\n"
                                                     "band-flag: UHF\n"
                                                     "channels: 3\n");
}

void TestCli::info() {
    QFETCH(int, modelByte);
    QFETCH(int, bandFlag);
    QFETCH(bool, programmed);
    QFETCH(QByteArray, expected);
    RadioImage image;
    if (programmed)
        image = sampleImage();
    else
        InitImage(image);
    image.set(ImageAddress::ModelByte, std::uint8_t(modelByte));
    image.set(ImageAddress::BandFlag, std::uint8_t(bandFlag));
    writeFile(QStringLiteral("my radio.dat"), dataFileBytes(image));
    const Run result = run({"info", "my radio.dat"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QCOMPARE(result.out, expected + "title: KV-M2[100 - 550 MHz]{ FileName: my radio.dat]\n");
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
