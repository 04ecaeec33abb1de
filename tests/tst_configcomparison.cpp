#include "cloneexpect.h"
#include "randomchannels.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "settings/optionalfeatures.h"
#include "storage/configcomparison.h"

#include <QtTest>

#include <functional>

using namespace kvm2;

namespace {

using RecordChange = std::function<void(ChannelRecord&)>;

constexpr int Channel = 7;

// A fresh radio with channel 7 programmed: 145.000 MHz simplex, encode tone 88.5, named "BASE".
RadioImage BaseImage() {
    RadioImage image;
    InitImage(image);
    ChannelRecord record = NewChannelRecord(14500000);
    record.encTone = SquelchTone::ctcss(885);
    record.name = QStringLiteral("BASE");
    EncodeChannel(image, Channel, record);
    return image;
}

RadioImage WithChannel(RadioImage image, const RecordChange& change) {
    ChannelRecord record = DecodeChannel(image, Channel);
    change(record);
    EncodeChannel(image, Channel, record);
    return image;
}

RadioImage WithFeature(RadioImage image, int feature, int selection) {
    FeatureSelections selections = ReadFeatureSelections(image);
    selections[feature] = selection;
    StoreFeatureSelections(image, selections);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(RecordChange)

class TestConfigComparison : public QObject {
    Q_OBJECT
private slots:
    void sameImagesAreTheSame();
    void oneField_data();
    void oneField();
    void emptyAgainstProgrammedIsOneDifference_data();
    void emptyAgainstProgrammedIsOneDifference();
    void emptyChannelsAreTheSame();
    void rasterCodeAloneIsNoDifference();
    void oneFeature_data();
    void oneFeature();
    void bytesAWriteDoesNotSendMakeNoDifference();
    void valuesWithBlanksAreQuoted_data();
    void valuesWithBlanksAreQuoted();
    void chineseValues();
    void channelTableSideBySide();
    void featureTable();
    void csvText();
};

void TestConfigComparison::sameImagesAreTheSame() {
    for (const std::uint64_t seed : {1u, 2u, 4u}) {
        const RadioImage image = test::RandomImage(seed);
        const ConfigComparison comparison = CompareConfigurations(image, image);
        QVERIFY(comparison.same());
        QVERIFY(DifferenceLines(comparison, English).isEmpty());
    }
}

void TestConfigComparison::oneField_data() {
    QTest::addColumn<RecordChange>("change");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("line");
    const auto row = [](const char* name, RecordChange change, int column, const char* line) {
        QTest::newRow(name) << change << column << QString::fromUtf8(line);
    };
    row(
        "rx", [](ChannelRecord& r) { r.rxFreq = 14612500; }, ColRx, "7 rx 145.00000 146.12500");
    row(
        "tx", [](ChannelRecord& r) { r.txFreq = 14560000; }, ColTx, "7 tx 145.00000 145.60000");
    row(
        "dec", [](ChannelRecord& r) { r.decTone = SquelchTone::dcs(19, false); }, ColDec,
        "7 dec None D023N");
    row(
        "enc", [](ChannelRecord& r) { r.encTone = SquelchTone::ctcss(1000); }, ColEnc,
        "7 enc 88.5 100.0");
    row(
        "power", [](ChannelRecord& r) { r.txPower = 0; }, ColPower, "7 power High Low");
    row(
        "w/n", [](ChannelRecord& r) { r.wide = false; }, ColWide, "7 wn Wide Narrow");
    row(
        "scan", [](ChannelRecord& r) { r.scanAdd = false; }, ColScan, "7 scan Yes No");
    row(
        "beat shift", [](ChannelRecord& r) { r.beatShift = 2; }, ColBeatShift,
        "7 beat-shift Off \"Beat Shift2\"");
    row(
        "bcl", [](ChannelRecord& r) { r.bclOn = true; }, ColBcl, "7 bcl Off On");
    row(
        "vox", [](ChannelRecord& r) { r.voxOn = true; }, ColVox, "7 vox Off On");
    row(
        "option", [](ChannelRecord& r) { r.option = 2; }, ColOption, "7 option Off Scramble");
    row(
        "name", [](ChannelRecord& r) { r.name = QStringLiteral("CALL"); }, ColName,
        "7 name BASE CALL");
}

void TestConfigComparison::oneField() {
    QFETCH(RecordChange, change);
    QFETCH(int, column);
    QFETCH(QString, line);
    const RadioImage a = BaseImage();
    const ConfigComparison comparison = CompareConfigurations(a, WithChannel(a, change));
    QCOMPARE(comparison.channels.size(), 1);
    QCOMPARE(comparison.channels.first().channel, Channel);
    QCOMPARE(comparison.channels.first().columns, QList<int>{column});
    QVERIFY(comparison.features.isEmpty());
    QCOMPARE(DifferenceLines(comparison, English), QStringList{line});
}

void TestConfigComparison::emptyAgainstProgrammedIsOneDifference_data() {
    QTest::addColumn<bool>("programmedFirst");
    QTest::addColumn<QString>("line");
    QTest::newRow("programmed against empty") << true << "7 channel Programmed Empty";
    QTest::newRow("empty against programmed") << false << "7 channel Empty Programmed";
}

void TestConfigComparison::emptyAgainstProgrammedIsOneDifference() {
    QFETCH(bool, programmedFirst);
    QFETCH(QString, line);
    const RadioImage programmed = BaseImage();
    // The name goes too: still the one difference of an empty channel.
    const RadioImage empty = WithChannel(programmed, [](ChannelRecord& r) { r = ChannelRecord(); });
    const ConfigComparison comparison = programmedFirst ? CompareConfigurations(programmed, empty)
                                                        : CompareConfigurations(empty, programmed);
    QCOMPARE(comparison.channels.size(), 1);
    QCOMPARE(comparison.channels.first().columns, QList<int>{ColChannel});
    QCOMPARE(DifferenceLines(comparison, English), QStringList{line});
}

void TestConfigComparison::emptyChannelsAreTheSame() {
    RadioImage a;
    InitImage(a);
    RadioImage b = a;
    // Past byte 0 an erased record holds no field, not even a name that was left in it.
    ChannelRecord named;
    named.name = QStringLiteral("OLD");
    EncodeChannel(b, Channel, named);
    for (int k = 1; k < 10; ++k)
        b.set(ChannelAddress(Channel) + k, static_cast<std::uint8_t>(k));
    QVERIFY(a != b);
    QVERIFY(CompareConfigurations(a, b).same());
}

void TestConfigComparison::rasterCodeAloneIsNoDifference() {
    // 145.000 MHz is on both rasters; the code the record holds for it is no field.
    const RadioImage a = BaseImage();
    RadioImage b = a;
    const int byte9 = ChannelAddress(Channel) + 9;
    b.set(byte9, static_cast<std::uint8_t>((b.at(byte9) & 0x1F) | 0x40));
    QVERIFY(DecodeChannel(a, Channel) != DecodeChannel(b, Channel));
    QVERIFY(CompareConfigurations(a, b).same());
}

void TestConfigComparison::oneFeature_data() {
    QTest::addColumn<int>("feature");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("line");
    QTest::newRow("sq level") << int(SqLevel) << 7 << "features sq-level 2 7";
    QTest::newRow("battery save") << int(BatterySave) << 0 << "features battery-save On Off";
    QTest::newRow("tot") << int(Tot) << 0 << "features tot 3m Off";
    QTest::newRow("scan mode") << int(ScanMode) << 0
                               << "features scan-mode \"Time Operation\" \"Carrier Operation\"";
    QTest::newRow("beep") << int(Beep) << 0 << "features beep On Off";
    QTest::newRow("roger tone") << int(RogerTone) << 0 << "features roger-tone Off On";
    QTest::newRow("apo") << int(Apo) << 12 << "features apo Off 12H";
    QTest::newRow("work mode") << int(WorkMode) << 2
                               << "features work-mode \"VFO Mode\" \"Channel Mode\"";
    QTest::newRow("vox gain") << int(VoxGain) << 7 << "features vox-gain 3 8";
    QTest::newRow("vox delay") << int(VoxDelay) << 3 << "features vox-delay 2s 4s";
    QTest::newRow("channel display")
        << int(ChannelDisplay) << 0 << "features channel-display Frequency Alias";
    QTest::newRow("vox inhibit") << int(VoxInhibit) << 0 << "features vox-inhibit On Off";
}

void TestConfigComparison::oneFeature() {
    QFETCH(int, feature);
    QFETCH(int, selection);
    QFETCH(QString, line);
    const RadioImage a = BaseImage();
    const RadioImage b = WithFeature(a, feature, selection);
    const ConfigComparison comparison = CompareConfigurations(a, b);
    QVERIFY(comparison.channels.isEmpty());
    QCOMPARE(comparison.features.size(), 1);
    QCOMPARE(comparison.features.first().feature, feature);
    QCOMPARE(comparison.features.first().b, selection);
    QCOMPARE(DifferenceLines(comparison, English), QStringList{line});
}

void TestConfigComparison::bytesAWriteDoesNotSendMakeNoDifference() {
    // The mirror row, the model and band bytes and the rest stay in the program: two
    // configurations that a write would leave the same in the radio are the same.
    const std::set<int> sent = test::WrittenAddresses();
    const RadioImage a = test::RandomImage(8);
    RadioImage b = a;
    for (int address = 0; address < RadioImage::Size; ++address)
        if (sent.count(address) == 0)
            b.set(address, static_cast<std::uint8_t>(~a.at(address)));
    QVERIFY(a != b);
    QVERIFY(CompareConfigurations(a, b).same());
}

void TestConfigComparison::valuesWithBlanksAreQuoted_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("blank inside") << "A B"
                                  << "7 name BASE \"A B\"";
    QTest::newRow("leading blank") << " AB"
                                   << "7 name BASE \" AB\"";
    QTest::newRow("no name") << ""
                             << "7 name BASE \"\"";
    QTest::newRow("signs only") << "*+_-"
                                << "7 name BASE *+_-";
}

void TestConfigComparison::valuesWithBlanksAreQuoted() {
    QFETCH(QString, name);
    QFETCH(QString, line);
    const RadioImage a = BaseImage();
    const RadioImage b = WithChannel(a, [&name](ChannelRecord& r) { r.name = name; });
    QCOMPARE(DifferenceLines(CompareConfigurations(a, b), English), QStringList{line});
}

void TestConfigComparison::chineseValues() {
    const RadioImage a = BaseImage();
    RadioImage b = WithChannel(a, [](ChannelRecord& r) {
        r.txPower = 1;
        r.decTone = SquelchTone::ctcss(1000);
    });
    b = WithFeature(b, Tot, 1);
    QCOMPARE(DifferenceLines(CompareConfigurations(a, b), Chinese),
             QStringList({QString::fromUtf8("7 dec 无 100.0"), QString::fromUtf8("7 power 高 中"),
                          QString::fromUtf8("features tot 3分 1分")}));
}

void TestConfigComparison::channelTableSideBySide() {
    RadioImage a = BaseImage();
    RadioImage b = WithChannel(a, [](ChannelRecord& r) { r.txPower = 0; });
    EncodeChannel(b, 3, NewChannelRecord(43300000));
    const TextTable table =
        ChannelComparisonTable(CompareConfigurations(a, b), English, "grid", "file");

    QCOMPARE(table.groups.size(), 3);
    QCOMPARE(table.groups.at(1).text, QStringLiteral("grid"));
    QCOMPARE(table.groups.at(1).span, 12);
    QCOMPARE(table.groups.at(2).text, QStringLiteral("file"));
    QCOMPARE(table.header.size(), 25);
    QCOMPARE(table.header.at(0), QStringLiteral("CH."));
    QCOMPARE(table.header.at(1), QStringLiteral("Rx Freq"));
    QCOMPARE(table.header.at(13), QStringLiteral("Rx Freq"));
    QCOMPARE(table.header.at(24), QStringLiteral("Alias"));
    QCOMPARE(table.rows.size(), 2);

    // Channel 3 is empty on the left: the whole row is marked.
    const QStringList three = table.rows.at(0);
    QCOMPARE(three.at(0), QStringLiteral("3"));
    QCOMPARE(three.at(1), QString());
    QCOMPARE(three.at(13), QStringLiteral("433.00000"));
    for (int column = 1; column < 25; ++column)
        QVERIFY2(table.isMarked(0, column), qPrintable(QString::number(column)));
    QVERIFY(!table.isMarked(0, 0));

    // Channel 7 differs in its power alone: that cell on both sides.
    const QStringList seven = table.rows.at(1);
    QCOMPARE(seven.at(0), QStringLiteral("7"));
    QCOMPARE(seven.at(ColPower), QStringLiteral("High"));
    QCOMPARE(seven.at(ColPower + 12), QStringLiteral("Low"));
    QCOMPARE(seven.at(ColName + 12), QStringLiteral("BASE"));
    QCOMPARE(table.marked.at(1), QList<int>({ColPower, ColPower + 12}));
}

void TestConfigComparison::featureTable() {
    const RadioImage a = BaseImage();
    const RadioImage b = WithFeature(WithFeature(a, Beep, 0), SqLevel, 9);
    const TextTable english =
        FeatureComparisonTable(CompareConfigurations(a, b), English, "grid", "file");
    QCOMPARE(english.header, QStringList({"Optional Features", "grid", "file"}));
    QCOMPARE(english.rows, QList<QStringList>({{"SQ Level", "2", "9"}, {"Beep", "On", "Off"}}));
    QCOMPARE(english.marked, QList<QList<int>>({{1, 2}, {1, 2}}));
    const TextTable chinese =
        FeatureComparisonTable(CompareConfigurations(a, b), Chinese, "grid", "file");
    QCOMPARE(chinese.header.at(0), QString::fromUtf8("可选功能"));
    QCOMPARE(chinese.rows.at(1), QStringList({QString::fromUtf8("哔音"), QString::fromUtf8("开"),
                                              QString::fromUtf8("关")}));
}

void TestConfigComparison::csvText() {
    const RadioImage a = BaseImage();
    RadioImage b = WithChannel(a, [](ChannelRecord& r) { r.name = QStringLiteral("CALL"); });
    b = WithFeature(b, Beep, 0);
    const QString text =
        ComparisonCsvText(CompareConfigurations(a, b), English, "grid", "radio, copy.dat");
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QStringLiteral(",grid") + QString(11, u',') +
                              QStringLiteral(",\"radio, copy.dat\"") + QString(11, u','));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("CH.,Rx Freq,Tx Freq,")), qPrintable(lines[1]));
    QCOMPARE(lines.at(2), QStringLiteral("7,145.00000,145.00000,None,88.5,High,Wide,Yes,Off,Off,"
                                         "Off,Off,BASE,145.00000,145.00000,None,88.5,High,Wide,"
                                         "Yes,Off,Off,Off,Off,CALL"));
    QCOMPARE(lines.at(3), QString());
    QCOMPARE(lines.at(4), QStringLiteral("Optional Features,grid,\"radio, copy.dat\""));
    QCOMPARE(lines.at(5), QStringLiteral("Beep,On,Off"));
    QCOMPARE(lines.at(6), QString());
}

QTEST_MAIN(TestConfigComparison)
#include "tst_configcomparison.moc"
