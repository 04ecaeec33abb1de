/*
 * Runs the program's settings and model commands on data files and checks exit codes, messages and
 * the bytes of the file written. A typical test builds a RadioImage in memory, saves it as in.dat
 * in a temporary folder, runs the program through RunCli and loads out.dat back to compare it with
 * an image worked out by hand. A _data method feeds the method of the same name row by row, and
 * init gives each row a folder of its own, so a file left by one row cannot satisfy the next.
 */
#include "clirun.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/modelbands.h"
#include "core/radioimage.h"
#include "storage/datafile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using Run = test::CliRun;

namespace {

// InitImage fills in the contents of a new file. The expected images in settingsChanged and model
// grow from this same start, so a row has to name just the bytes that differ from it.
RadioImage FreshImage() {
    RadioImage image;
    InitImage(image);
    return image;
}

// "E95=0C" pairs: an image address and a byte, both in hexadecimal.
void SetBytes(RadioImage& image, const QStringList& pairs) {
    // "E98=9F" splits into E98 and 9F and ends as set(0xE98, 0x9F). A pair without an equals sign
    // has no parts[1], and toInt turns text that is not hexadecimal into 0 without a report, so
    // rows must be spelled exactly.
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char('='));
        image.set(parts[0].toInt(nullptr, 16),
                  static_cast<std::uint8_t>(parts[1].toInt(nullptr, 16)));
    }
}

// Goes up through the addresses and stops at the first mismatch. If 0xE95 holds 0x02 where 0x05 is
// expected, the text is "0xe95 is 02, expected 05"; later differences are not mentioned.
QByteArray FirstDifference(const RadioImage& actual, const RadioImage& expected) {
    for (int a = 0; a < RadioImage::Size; ++a)
        if (actual.at(a) != expected.at(a))
            return QStringLiteral("0x%1 is %2, expected %3")
                .arg(a, 3, 16, QLatin1Char('0'))
                .arg(actual.at(a), 2, 16, QLatin1Char('0'))
                .arg(expected.at(a), 2, 16, QLatin1Char('0'))
                .toLatin1();
    // QVERIFY2 may work out its message even when the check passes, so equal images need a text
    // too.
    return "images equal";
}

// What settings prints for an image straight from InitImage, the last line ending in a newline as
// well. The rows with and without --lang en share it, which makes English the language used when
// none is given.
const QByteArray FreshEnglish = "SQ Level: 2\n"
                                "Battery Save: On\n"
                                "TOT: 3m\n"
                                "ScanMode: Time Operation\n"
                                "Beep: On\n"
                                "Roger Tone: Off\n"
                                "APO(m): Off\n"
                                "Mode: VFO Mode\n"
                                "VOX Gain Level: 3\n"
                                "VOX Delay Time[s]: 2s\n"
                                "Channel Dis.: Frequency\n"
                                "VOX inhibit on Receive: On\n";

} // namespace

// Qt Test runs the private slots as tests and calls init before each data row. The helpers stand
// under plain private, because as slots they would be taken for tests.
class TestCliSettings : public QObject {
    Q_OBJECT
private slots:
    void init();

    void settingsPrinted_data();
    void settingsPrinted();
    void settingsChanged_data();
    void settingsChanged();
    void settingsRefused_data();
    void settingsRefused();
    void model_data();
    void model();
    void modelRefused_data();
    void modelRefused();
    void modelHelpListsTheDialogsBands();

private:
    Run RunCli(const QStringList& args) const;
    QString Path(const QString& name) const { return dir_->filePath(name); }
    void Save(const QString& name, const RadioImage& image) const;
    RadioImage Load(const QString& name) const;

    // When init assigns the next folder, the previous QTemporaryDir is destroyed and takes its
    // directory with the last row's in.dat and out.dat with it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCliSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

Run TestCliSettings::RunCli(const QStringList& args) const {
    // The commands name in.dat and out.dat without a folder, while Save, Load and the existence
    // checks reach them through Path. Both must therefore mean the folder in dir_.
    return test::RunCli(dir_->path(), args);
}

void TestCliSettings::Save(const QString& name, const RadioImage& image) const {
    // qFatal ends the whole test program: without its input file a command would fail for a reason
    // that has nothing to do with the row.
    if (!WriteDataFile(Path(name), image).ok)
        qFatal("cannot write a test data file");
}

RadioImage TestCliSettings::Load(const QString& name) const {
    const LoadResult loaded = LoadDataFile(Path(name));
    // QVERIFY returns without a value, so it cannot be used in a function that has a result. A
    // failed load therefore warns here, and the caller's comparison has to judge the image handed
    // back.
    if (loaded.status != LoadStatus::Ok)
        qWarning("%s is no data file", qPrintable(name));
    return loaded.image;
}

// ---------------------------------------------------------------------------------------------

void TestCliSettings::settingsPrinted_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("fresh, English") << QStringList{} << QStringList{} << FreshEnglish;
    QTest::newRow("fresh, --lang en")
        << QStringList{} << QStringList{"--lang", "en"} << FreshEnglish;
    QTest::newRow("fresh, --lang zh") << QStringList{} << QStringList{"--lang=zh"}
                                      << QByteArray("静噪电平: 2\n"
                                                    "电池省电: 开\n"
                                                    "发射定时: 3分\n"
                                                    "扫描模式: 时间扫描\n"
                                                    "哔音: 开\n"
                                                    "提示音: 关\n"
                                                    "自动关机(分): 关\n"
                                                    "模式: 全频模式\n"
                                                    "VOX增益电平: 3\n"
                                                    "VOX延迟时间[秒]: 2秒\n"
                                                    "信道显示: 频段\n"
                                                    "接收时禁止VOX: 开\n");
    // E95=0C is level 12, which the list lacks, so 2 is shown. E98=9F carries two values: high
    // nibble 9 is no TOT entry and falls back to 3m, low nibble F is valid and prints 15H. In
    // E9A=20 the clear bit 2 means Roger Tone On and the set bit 5 means VOX inhibit Off.
    QTest::newRow("out of range shows the window's fallbacks")
        << QStringList{"E95=0C", "E98=9F", "E91=07", "E99=F8", "E9A=20", "E9B=00"} << QStringList{}
        << QByteArray("SQ Level: 2\n"
                      "Battery Save: Off\n"
                      "TOT: 3m\n"
                      "ScanMode: Carrier Operation\n"
                      "Beep: Off\n"
                      "Roger Tone: On\n"
                      "APO(m): 15H\n"
                      "Mode: VFO Mode\n"
                      "VOX Gain Level: 3\n"
                      "VOX Delay Time[s]: 2s\n"
                      "Channel Dis.: Alias\n"
                      "VOX inhibit on Receive: Off\n");
}

void TestCliSettings::settingsPrinted() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    RadioImage image = FreshImage();
    SetBytes(image, stored);
    Save(QStringLiteral("in.dat"), image);
    // With a single file name the command prints the settings; settingsChanged gives a second name
    // and gets a file and no output.
    const Run result = RunCli(QStringList{"settings", "in.dat"} + options);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, expected);
}

void TestCliSettings::settingsChanged_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("args");
    // A row lists what changes against its input. Values appear twice, 0x20 apart, as at E95 and
    // EB5 or E98 and EB8, and E96 takes the same level as E95. E91 is listed without such a copy.
    QTest::addColumn<QStringList>("written"); // the bytes that differ from the input
    // With no assignment the settings are still written as they would be shown. E98=9F becomes 3F,
    // the fallback 3 for TOT beside the valid F for APO(m), and the copy at EB8 changes from AA to
    // the same 3F.
    QTest::newRow("nothing given stores what the window shows")
        << QStringList{"E95=0C", "E96=05", "E98=9F", "EB5=AA", "EB6=AA", "EB8=AA"} << QStringList{}
        << QStringList{"E95=02", "E96=02", "E98=3F", "EB5=02", "EB6=02", "EB8=3F"};
    QTest::newRow("SQ and Beep") << QStringList{} << QStringList{"SQ Level=5", "Beep=Off"}
                                 << QStringList{"E95=05", "E96=05", "E9B=FD",
                                                "EB5=05", "EB6=05", "EBB=FD"};
    // TOT=7m and APO(m)=15H share one byte, 7 in the high nibble and F in the low one, hence
    // E98=7F.
    QTest::newRow("every list") << QStringList{}
                                << QStringList{"SQ Level=0",
                                               "Battery Save=Off",
                                               "TOT=7m",
                                               "ScanMode=Carrier Operation",
                                               "Beep=Off",
                                               "Roger Tone=On",
                                               "APO(m)=15H",
                                               "Mode=Channel Mode",
                                               "VOX Gain Level=8",
                                               "VOX Delay Time[s]=4s",
                                               "Channel Dis.=Alias",
                                               "VOX inhibit on Receive=Off"}
                                << QStringList{"E91=02", "E95=00", "E96=00", "E98=7F", "E99=37",
                                               "E9A=73", "E9B=BC", "EB5=00", "EB6=00", "EB8=7F",
                                               "EB9=37", "EBA=73", "EBB=BC"};
    // 3B is 0011 1011. Setting bit 2 for Roger Tone Off and clearing bit 5 for inhibit On gives
    // 0001 1111, which is 1F; the other six bits must come through as they were.
    QTest::newRow("roger tone Off stores 1, inhibit On clears bit 5")
        << QStringList{"E9A=3B", "EBA=3B"}
        << QStringList{"Roger Tone=Off", "VOX inhibit on Receive=On"}
        << QStringList{"E9A=1F", "EBA=1F"};
    QTest::newRow("blanks around the equals sign")
        << QStringList{} << QStringList{"TOT = 1m"} << QStringList{"E98=10", "EB8=10"};
    // The 3 minutes of the fresh file stay in the high nibble and 2 hours go into the low one:
    // E98=32.
    QTest::newRow("Chinese labels and values")
        << QStringList{} << QStringList{"--lang", "zh", "静噪电平=9", "自动关机(分)=2小时"}
        << QStringList{"E95=09", "E96=09", "E98=32", "EB5=09", "EB6=09", "EB8=32"};
}

void TestCliSettings::settingsChanged() {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, args);
    QFETCH(QStringList, written);
    RadioImage image = FreshImage();
    SetBytes(image, stored);
    Save(QStringLiteral("in.dat"), image);
    const Run result = RunCli(QStringList{"settings", "in.dat", "out.dat"} + args);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, QByteArray());
    // Starting from the input means that a byte not named in the row must come out as it went in,
    // channels included.
    RadioImage expected = image;
    SetBytes(expected, written);
    const RadioImage out = Load(QStringLiteral("out.dat"));
    QVERIFY2(out == expected, FirstDifference(out, expected).constData());
    QVERIFY(Load(QStringLiteral("in.dat")) == image);
}

void TestCliSettings::settingsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("named");
    // The valid SQ Level=5 comes first to show that a partly good list changes nothing: the row
    // still expects no out.dat.
    QTest::newRow("unknown label")
        << QStringList{"SQ Level=5", "Squelch=5"} << QByteArray("\"Squelch\"");
    QTest::newRow("unknown value") << QStringList{"SQ Level=10"} << QByteArray("\"10\"");
    // 15H is a value of APO(m). A value is looked up in the list of its own label, so it is
    // unknown to TOT.
    QTest::newRow("value of another list") << QStringList{"TOT=15H"} << QByteArray("\"15H\"");
    QTest::newRow("English label with --lang zh")
        << QStringList{"--lang", "zh", "Beep=Off"} << QByteArray("\"Beep\"");
    QTest::newRow("Chinese value without --lang") << QStringList{"Beep=关"} << QByteArray("\"关\"");
    QTest::newRow("no equals sign") << QStringList{"Beep"} << QByteArray("\"Beep\"");
    QTest::newRow("given twice") << QStringList{"Beep=On", "Beep=Off"} << QByteArray("Beep");
    QTest::newRow("label in other case") << QStringList{"beep=Off"} << QByteArray("\"beep\"");
}

void TestCliSettings::settingsRefused() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, named);
    Save(QStringLiteral("in.dat"), FreshImage());
    const Run result = RunCli(QStringList{"settings", "in.dat", "out.dat"} + args);
    // A refused command line ends with 2. out.dat must then be absent altogether, not merely empty
    // or a copy of the input.
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(named), result.err.constData());
    QCOMPARE(result.out, QByteArray());
    QVERIFY(!QFile::exists(Path(QStringLiteral("out.dat"))));
}

// The model byte written is 0xF0 with the index in the low nibble, so 9 gives F9 and 12 gives FC.
// The band flag is FE in the rows for index 0 and 1 and FF in those for 4, 9 and 12.
void TestCliSettings::model_data() {
    QTest::addColumn<int>("inputModelByte");
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("modelByte"); // -1: the input comes back unchanged
    QTest::addColumn<int>("bandFlag");
    QTest::newRow("9 on a fresh file") << 0xFF << "9" << 0xF9 << 0xFF;
    QTest::newRow("1 on a fresh file") << 0xFF << "1" << 0xF1 << 0xFE;
    QTest::newRow("0 from UHF 4") << 0xF4 << "0" << 0xF0 << 0xFE;
    QTest::newRow("12 from VHF 3") << 0xF3 << "12" << 0xFC << 0xFF;
    // Low nibble 15 is shown as model 4, yet asking for 4 counts as a change here and yields a new
    // image with F4.
    QTest::newRow("4 on a fresh file, 15 shows as 4") << 0xFF << "4" << 0xF4 << 0xFF;
    QTest::newRow("the file's own model keeps it") << 0xF4 << "4" << -1 << -1;
    QTest::newRow("low nibble decides as at start-up") << 0x09 << "9" << -1 << -1;
}

void TestCliSettings::model() {
    QFETCH(int, inputModelByte);
    QFETCH(QString, index);
    QFETCH(int, modelByte);
    QFETCH(int, bandFlag);
    // A programmed channel and a changed setting, which a new image does not keep.
    RadioImage input = FreshImage();
    input.set(ImageAddress::ModelByte, static_cast<std::uint8_t>(inputModelByte));
    input.set(ChannelAddress(1), 0x45);
    input.set(0xE95, 0x07);
    Save(QStringLiteral("in.dat"), input);

    const Run result = RunCli({"model", "in.dat", "out.dat", index});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    RadioImage expected = input;
    // Another model discards the file's data: the channel and the 0x07 at E95 must be gone. With
    // -1 the input itself is expected, and bandFlag is not looked at.
    if (modelByte >= 0) {
        expected = FreshImage();
        expected.set(ImageAddress::ModelByte, static_cast<std::uint8_t>(modelByte));
        expected.set(ImageAddress::BandFlag, static_cast<std::uint8_t>(bandFlag));
    }
    const RadioImage out = Load(QStringLiteral("out.dat"));
    QVERIFY2(out == expected, FirstDifference(out, expected).constData());
}

void TestCliSettings::modelRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("named");
    QTest::newRow("13") << QStringList{"13"} << QByteArray("13");
    // 15 is refused although it is what the low nibble of a fresh file's model byte holds; the
    // indexes end at 12.
    QTest::newRow("15") << QStringList{"15"} << QByteArray("15");
    QTest::newRow("-1") << QStringList{"-1"} << QByteArray("\"-1\"");
    QTest::newRow("not a number") << QStringList{"nine"} << QByteArray("nine");
    QTest::newRow("empty") << QStringList{""} << QByteArray("INDEX");
    QTest::newRow("no index") << QStringList{} << QByteArray("model");
}

void TestCliSettings::modelRefused() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, named);
    Save(QStringLiteral("in.dat"), FreshImage());
    const Run result = RunCli(QStringList{"model", "in.dat", "out.dat"} + args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(named), result.err.constData());
    QVERIFY(!QFile::exists(Path(QStringLiteral("out.dat"))));
}

void TestCliSettings::modelHelpListsTheDialogsBands() {
    const Run result = RunCli({"model", "--help"});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    // The help must not contradict the dialog's index table.
    for (int index = 0; index <= 12; ++index) {
        // The index is right-aligned to four places, so 9 is preceded by three blanks. Both texts
        // go in through one arg call, which leaves percent signs inside them alone.
        const QString line = QStringLiteral("%1  %2  %3")
                                 .arg(index, 4)
                                 .arg(ModelNames().at(IsUhfModel(index) ? 1 : 0),
                                      BandNameForModelIndex(index, DefaultBandNames()));
        QVERIFY2(lines.contains(line), qPrintable(line));
    }
}

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestCliSettings)
#include "tst_cli_settings.moc"
