#include "storage/chirpcsv.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include "tests/csvrows.h"
#include <QFile>
#include <QHash>

#include <QtTest>

using namespace kvm2;
using test::RowTexts;
using Issue = ChirpReportEntry::Issue;
using Severity = ChirpReportEntry::Severity;

namespace {

const QString fullHeader = QStringLiteral(
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE");

// A data line under the full header: the given fields, the others as CHIRP fills them.
QString chirpLine(const QHash<QString, QString>& fields) {
    static const QHash<QString, QString> defaults = {{"Location", "1"},
                                                     {"Frequency", "146.520000"},
                                                     {"Offset", "0.000000"},
                                                     {"rToneFreq", "88.5"},
                                                     {"cToneFreq", "88.5"},
                                                     {"DtcsCode", "023"},
                                                     {"DtcsPolarity", "NN"},
                                                     {"RxDtcsCode", "023"},
                                                     {"CrossMode", "Tone->Tone"},
                                                     {"Mode", "FM"},
                                                     {"TStep", "5.00"}};
    QStringList out;
    for (const QString& column : fullHeader.split(u','))
        out << fields.value(column, defaults.value(column));
    return FormatCsvRecord(out);
}

// A header and a data line with only these columns after Location and Frequency, in this order.
QString onlyColumns(const QList<QPair<QString, QString>>& fields) {
    QStringList header{"Location", "Frequency"}, line{"1", "146.52"};
    for (const auto& [column, value] : fields) {
        header << column;
        line << value;
    }
    return FormatCsvRecord(header) + "\n" + FormatCsvRecord(line) + "\n";
}

// A header and a data line with every column but one, the others as chirpLine fills them.
QString allColumnsBut(const QString& missing, const QHash<QString, QString>& fields) {
    QStringList header = fullHeader.split(u',');
    QStringList line = chirpLine(fields).split(u',');
    const qsizetype at = header.indexOf(missing);
    header.removeAt(at);
    line.removeAt(at);
    return header.join(u',') + "\n" + line.join(u',') + "\n";
}

// "CH|Rx|Tx|Dec|Enc|Power|W/N|Scan|Name" in English, beat shift, BCL, VOX and option off.
ChannelTexts texts(const QString& compact) {
    const QStringList p = compact.split(u'|');
    ChannelTexts t;
    t[ColChannel] = p.at(0);
    t[ColRx] = p.at(1);
    t[ColTx] = p.at(2);
    t[ColDec] = p.at(3);
    t[ColEnc] = p.at(4);
    t[ColPower] = p.at(5);
    t[ColWide] = p.at(6);
    t[ColScan] = p.at(7);
    t[ColName] = p.at(8);
    t[ColBeatShift] = t[ColBcl] = t[ColVox] = t[ColOption] = QStringLiteral("Off");
    return t;
}

QString issueName(Issue issue) {
    switch (issue) {
    case Issue::Unreadable:
        return QStringLiteral("Unreadable");
    case Issue::Mode:
        return QStringLiteral("Mode");
    case Issue::TransmitOff:
        return QStringLiteral("TransmitOff");
    case Issue::OutOfBand:
        return QStringLiteral("OutOfBand");
    case Issue::TxOutOfBand:
        return QStringLiteral("TxOutOfBand");
    case Issue::Location:
        return QStringLiteral("Location");
    case Issue::Name:
        return QStringLiteral("Name");
    case Issue::Snapped:
        return QStringLiteral("Snapped");
    case Issue::Tone:
        return QStringLiteral("Tone");
    case Issue::EncodeAdded:
        return QStringLiteral("EncodeAdded");
    case Issue::Scan:
        return QStringLiteral("Scan");
    case Issue::Power:
        return QStringLiteral("Power");
    case Issue::OwnColumn:
        return QStringLiteral("OwnColumn");
    case Issue::Reset:
        return QStringLiteral("Reset");
    case Issue::Quotes:
        return QStringLiteral("Quotes");
    }
    return QString();
}

QString issueNames(const QList<ChirpReportEntry>& report) {
    QStringList names;
    for (const ChirpReportEntry& e : report)
        names << issueName(e.issue);
    return names.join(u',');
}

// "Issue=count" for each issue present in the report, in the order of the enumeration, then
// "unlisted=count" for skipped rows past the report's room.
QString issueCounts(const ChirpImport& result) {
    QMap<int, int> counts;
    for (const ChirpReportEntry& e : result.report)
        ++counts[int(e.issue)];
    QStringList out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out << QStringLiteral("%1=%2").arg(issueName(Issue(it.key()))).arg(it.value());
    if (result.unlistedSkips > 0)
        out << QStringLiteral("unlisted=%1").arg(result.unlistedSkips);
    return out.join(u' ');
}

QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(KVM2_TEST_DATA_DIR "/chirp/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return file.readAll();
}

QByteArray channelBytes(const RadioImage& image) {
    QByteArray bytes;
    for (int n = 1; n <= ChannelCount; ++n)
        bytes += image.toByteArray().mid(ChannelAddress(n), ChannelRecordSize);
    return bytes;
}

// "Rx|Tx|Dec|Enc|Power|W/N|Scan|Name" committed into channel n of the image, in English.
void program(RadioImage& image, int n, const QString& compact) {
    EncodeChannelTexts(image, n, texts(QString::number(n) + u'|' + compact), English);
}

// Channels of every kind CHIRP can carry: all tone combinations, both rasters, simplex,
// both offsets and split, the three powers, both widths, scan on and off, names.
RadioImage variedImage() {
    RadioImage image;
    InitImage(image);
    program(image, 1, "146.52000|146.52000|None|None|High|Wide|Yes|CALL");
    program(image, 2, "446.00625|441.00625|D023I|D023N|Low|Narrow|No|PMR 1");
    program(image, 3, "145.50000|435.00000|None|100.0|Mid|Wide|Yes|");
    program(image, 4, "440.00000|445.00000|123.0|D754I|High|Wide|Yes|*+_-");
    program(image, 5, "147.38000|147.98000|156.7|156.7|Low|Wide|No|A");
    program(image, 6, "438.50000|430.50000|D025N|D025N|Mid|Narrow|Yes|12345");
    program(image, 17, "462.56250|467.56250|D754N|88.5|High|Narrow|Yes|GMRS1");
    program(image, 18, "151.82000|151.82000|None|D031I|High|Narrow|Yes|MURS");
    program(image, 19, "433.07500|433.07500|D754I|D023N|Low|Wide|Yes|LPD");
    program(image, 20, "156.05000|151.45000|100.0|123.0|High|Wide|No|SEA 1");
    program(image, 64, "100.00000|550.00000|67.0|254.1|Mid|Wide|Yes|LIMIT");
    program(image, 127, "550.00000|100.00000|D017I|D017I|Low|Narrow|No|Z");
    program(image, 128, "223.50000|223.50000|88.5|67.0|High|Wide|Yes|");
    return image;
}

} // namespace

class TestChirpCsv : public QObject {
    Q_OBJECT

private slots:
    void header();
    void mapping_data();
    void mapping();
    void powerLabels_data();
    void powerLabels();
    void names_data();
    void names();
    void missingColumns_data();
    void missingColumns();
    void nameCollisions_data();
    void nameCollisions();
    void leadingBlankRoundTrip();
    void longReport_data();
    void longReport();
    void repeatedLocation();
    void startChannel_data();
    void startChannel();
    void fileForms_data();
    void fileForms();
    void fileRefusals_data();
    void fileRefusals();
    void fixtures_data();
    void fixtures();
    void fixtureChannels_data();
    void fixtureChannels();
    void exportText();
    void exportTones_data();
    void exportTones();
    void exportDuplex_data();
    void exportDuplex();
    void roundTrip_data();
    void roundTrip();
    void exportKeepsWhatChirpCannotHold();
    void ownColumns_data();
    void ownColumns();
    void resetFieldsReported_data();
    void resetFieldsReported();
    void quotesAsChirpReadsThem_data();
    void quotesAsChirpReadsThem();
    void rasterAsTyped_data();
    void rasterAsTyped();
    void controlBytesAreShownEscaped();
    void reportText_data();
    void reportText();
    void chineseReport_data();
    void chineseReport();
    void chineseFileRefusals_data();
    void chineseFileRefusals();
    void chineseReportHasNoEnglishWords();
};

void TestChirpCsv::header() {
    // CHIRP's columns first, in its order, then the program's own.
    const QString header = fullHeader + QLatin1String(",BCL,VOX,BeatShift,Option");
    QCOMPARE(ChirpCsvHeader().join(u','), header);
    QVERIFY(ChirpCsvText(RadioImage()).startsWith(header + QLatin1String("\r\n")));
}

void TestChirpCsv::mapping_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // CH|Rx|Tx|Dec|Enc|Power|W/N|Scan|Name; empty: skipped
    QTest::addColumn<QString>("issues");

    const QString h = fullHeader;
    const QString plain = QStringLiteral("|High|Wide|Yes|");
    const auto row = [&](const char* name, const QHash<QString, QString>& fields,
                         const QString& expected, const char* issues) {
        QTest::newRow(name) << h << chirpLine(fields) << expected << QString::fromLatin1(issues);
    };

    // Duplex and offset
    row("simplex", {}, "1|146.52000|146.52000|None|None" + plain, "");
    row("duplex +", {{"Frequency", "147.380000"}, {"Duplex", "+"}, {"Offset", "0.600000"}},
        "1|147.38000|147.98000|None|None" + plain, "");
    row("duplex -", {{"Frequency", "146.940000"}, {"Duplex", "-"}, {"Offset", "0.600000"}},
        "1|146.94000|146.34000|None|None" + plain, "");
    row("duplex + with offset 0", {{"Duplex", "+"}, {"Offset", "0.000000"}},
        "1|146.52000|146.52000|None|None" + plain, "");
    row("duplex + without offset", {{"Duplex", "+"}, {"Offset", ""}},
        "1|146.52000|146.52000|None|None" + plain, "");
    row("split: Offset is the Tx",
        {{"Frequency", "145.500000"}, {"Duplex", "split"}, {"Offset", "435.000000"}},
        "1|145.50000|435.00000|None|None" + plain, "");
    row("duplex on the 6.25 kHz raster",
        {{"Frequency", "446.006250"}, {"Duplex", "-"}, {"Offset", "5.000000"}},
        "1|446.00625|441.00625|None|None" + plain, "");
    row("transmit off", {{"Duplex", "off"}}, "", "TransmitOff");

    // Tone modes
    row("Tone: rToneFreq encodes",
        {{"Tone", "Tone"}, {"rToneFreq", "100.0"}, {"cToneFreq", "123.0"}},
        "1|146.52000|146.52000|None|100.0" + plain, "");
    row("TSQL: cToneFreq both ways",
        {{"Tone", "TSQL"}, {"rToneFreq", "88.5"}, {"cToneFreq", "156.7"}},
        "1|146.52000|146.52000|156.7|156.7" + plain, "");
    row("DTCS NN", {{"Tone", "DTCS"}, {"DtcsCode", "032"}, {"RxDtcsCode", "754"}},
        "1|146.52000|146.52000|D032N|D032N" + plain, "");
    row("DTCS RN: transmit inverted", {{"Tone", "DTCS"}, {"DtcsPolarity", "RN"}},
        "1|146.52000|146.52000|D023N|D023I" + plain, "");
    row("DTCS NR: receive inverted", {{"Tone", "DTCS"}, {"DtcsPolarity", "NR"}},
        "1|146.52000|146.52000|D023I|D023N" + plain, "");
    row("DTCS RR", {{"Tone", "DTCS"}, {"DtcsCode", "754"}, {"DtcsPolarity", "RR"}},
        "1|146.52000|146.52000|D754I|D754I" + plain, "");
    row("Cross Tone->Tone",
        {{"Tone", "Cross"},
         {"CrossMode", "Tone->Tone"},
         {"rToneFreq", "100.0"},
         {"cToneFreq", "123.0"}},
        "1|146.52000|146.52000|123.0|100.0" + plain, "");
    row("Cross Tone->DTCS",
        {{"Tone", "Cross"},
         {"CrossMode", "Tone->DTCS"},
         {"rToneFreq", "100.0"},
         {"RxDtcsCode", "754"},
         {"DtcsPolarity", "NR"}},
        "1|146.52000|146.52000|D754I|100.0" + plain, "");
    row("Cross DTCS->Tone",
        {{"Tone", "Cross"},
         {"CrossMode", "DTCS->Tone"},
         {"DtcsCode", "025"},
         {"DtcsPolarity", "RN"},
         {"cToneFreq", "123.0"},
         {"RxDtcsCode", "754"}},
        "1|146.52000|146.52000|123.0|D025I" + plain, "");
    row("Cross DTCS->", {{"Tone", "Cross"}, {"CrossMode", "DTCS->"}, {"DtcsCode", "025"}},
        "1|146.52000|146.52000|None|D025N" + plain, "");
    row("Cross DTCS->DTCS",
        {{"Tone", "Cross"},
         {"CrossMode", "DTCS->DTCS"},
         {"DtcsCode", "023"},
         {"RxDtcsCode", "754"},
         {"DtcsPolarity", "NR"}},
        "1|146.52000|146.52000|D754I|D023N" + plain, "");
    row("Cross ->Tone: 67.0 encode added",
        {{"Tone", "Cross"}, {"CrossMode", "->Tone"}, {"cToneFreq", "123.0"}},
        "1|146.52000|146.52000|123.0|67.0" + plain, "EncodeAdded");
    row("Cross ->DTCS: 67.0 encode added",
        {{"Tone", "Cross"}, {"CrossMode", "->DTCS"}, {"RxDtcsCode", "754"}, {"DtcsPolarity", "RR"}},
        "1|146.52000|146.52000|D754I|67.0" + plain, "EncodeAdded");
    row("tone with two decimals", {{"Tone", "Tone"}, {"rToneFreq", "100.00"}},
        "1|146.52000|146.52000|None|100.0" + plain, "");
    row("tone without decimals", {{"Tone", "Tone"}, {"rToneFreq", "100"}},
        "1|146.52000|146.52000|None|100.0" + plain, "");
    row("DCS code with two digits", {{"Tone", "DTCS"}, {"DtcsCode", "23"}},
        "1|146.52000|146.52000|D023N|D023N" + plain, "");

    // Tones the radio lacks
    row("CTCSS tone the radio lacks", {{"Tone", "Tone"}, {"rToneFreq", "69.4"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("TSQL tone the radio lacks: one entry", {{"Tone", "TSQL"}, {"cToneFreq", "88.55"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("DCS code the radio lacks", {{"Tone", "DTCS"}, {"DtcsCode", "024"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("DCS code that is not octal", {{"Tone", "DTCS"}, {"DtcsCode", "089"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("cross encode tone lacking leaves a decode tone",
        {{"Tone", "Cross"}, {"rToneFreq", "69.4"}, {"cToneFreq", "123.0"}},
        "1|146.52000|146.52000|123.0|67.0" + plain, "Tone,EncodeAdded");
    row("cross decode code lacking",
        {{"Tone", "Cross"},
         {"CrossMode", "Tone->DTCS"},
         {"rToneFreq", "100.0"},
         {"RxDtcsCode", "024"}},
        "1|146.52000|146.52000|None|100.0" + plain, "Tone");
    row("tone mode CHIRP does not write", {{"Tone", "TSQL-R"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("cross mode CHIRP does not write", {{"Tone", "Cross"}, {"CrossMode", "Tone->X"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");
    row("cross mode without sides", {{"Tone", "Cross"}, {"CrossMode", "->"}},
        "1|146.52000|146.52000|None|None" + plain, "Tone");

    // Mode, skip, power, name
    row("NFM is narrow", {{"Mode", "NFM"}}, "1|146.52000|146.52000|None|None|High|Narrow|Yes|", "");
    row("no mode is wide", {{"Mode", ""}}, "1|146.52000|146.52000|None|None" + plain, "");
    row("AM", {{"Mode", "AM"}}, "", "Mode");
    row("WFM", {{"Mode", "WFM"}}, "", "Mode");
    row("DV", {{"Mode", "DV"}}, "", "Mode");
    row("DMR", {{"Mode", "DMR"}}, "", "Mode");
    row("Skip S", {{"Skip", "S"}}, "1|146.52000|146.52000|None|None|High|Wide|No|", "");
    row("Skip P: priority is scanned", {{"Skip", "P"}}, "1|146.52000|146.52000|None|None" + plain,
        "Scan");
    row("power and name", {{"Power", "0.5W"}, {"Name", "2m Call"}},
        "1|146.52000|146.52000|None|None|Low|Wide|Yes|2MCAL", "Name");

    // Frequencies
    row("five decimals", {{"Frequency", "146.52000"}}, "1|146.52000|146.52000|None|None" + plain,
        "");
    row("two decimals", {{"Frequency", "146.52"}}, "1|146.52000|146.52000|None|None" + plain, "");
    row("Rx snapped, Tx with it: one entry", {{"Frequency", "145.003100"}},
        "1|145.00500|145.00500|None|None" + plain, "Snapped");
    row("Tx snapped to the Rx raster",
        {{"Frequency", "446.006250"}, {"Duplex", "split"}, {"Offset", "441.003100"}},
        "1|446.00625|441.00000|None|None" + plain, "Snapped");
    row("Rx and Tx snapped", {{"Frequency", "145.003100"}, {"Duplex", "+"}, {"Offset", "0.600100"}},
        "1|145.00500|145.60500|None|None" + plain, "Snapped,Snapped");
    row("100 MHz", {{"Frequency", "100.000000"}}, "1|100.00000|100.00000|None|None" + plain, "");
    row("550 MHz", {{"Frequency", "550.000000"}}, "1|550.00000|550.00000|None|None" + plain, "");
    row("below the band", {{"Frequency", "99.995000"}}, "", "OutOfBand");
    row("just above the band", {{"Frequency", "550.000010"}}, "", "OutOfBand");
    row("800 MHz", {{"Frequency", "851.012500"}}, "", "OutOfBand");
    row("Tx below the band", {{"Frequency", "102.000000"}, {"Duplex", "-"}, {"Offset", "5.000000"}},
        "", "TxOutOfBand");
    row("Tx below zero", {{"Duplex", "-"}, {"Offset", "200.000000"}}, "", "TxOutOfBand");
    row("split Tx above the band", {{"Duplex", "split"}, {"Offset", "600.000000"}}, "",
        "TxOutOfBand");

    // Locations and unreadable rows
    row("location 128", {{"Location", "128"}}, "128|146.52000|146.52000|None|None" + plain, "");
    row("location 0", {{"Location", "0"}}, "", "Location");
    row("location 129", {{"Location", "129"}}, "", "Location");
    row("location not a number", {{"Location", "A1"}}, "", "Unreadable");
    row("location empty", {{"Location", ""}}, "", "Unreadable");
    row("frequency empty", {{"Frequency", ""}}, "", "Unreadable");
    row("frequency with a comma", {{"Frequency", "146,52"}}, "", "Unreadable");
    row("frequency with an unknown unit", {{"Frequency", "146.52 GHz"}}, "", "Unreadable");
    row("duplex CHIRP does not write", {{"Duplex", "x"}}, "", "Unreadable");
    row("split without offset", {{"Duplex", "split"}, {"Offset", ""}}, "", "Unreadable");
    row("offset not a number", {{"Duplex", "+"}, {"Offset", "0,6"}}, "", "Unreadable");

    // Units
    row("frequency in MHz", {{"Frequency", "146.52 MHz"}},
        "1|146.52000|146.52000|None|None" + plain, "");
    row("frequency and offset in MHz",
        {{"Frequency", "146.940 MHz"}, {"Duplex", "-"}, {"Offset", "0.6 MHz"}},
        "1|146.94000|146.34000|None|None" + plain, "");
    row("unit without blank, in capitals",
        {{"Frequency", "146.94MHZ"}, {"Duplex", "+"}, {"Offset", "0.6mhz"}},
        "1|146.94000|147.54000|None|None" + plain, "");
    row("offset in kHz", {{"Frequency", "146.94"}, {"Duplex", "-"}, {"Offset", "600 kHz"}},
        "1|146.94000|146.34000|None|None" + plain, "");
    row("offset in kHz with decimals",
        {{"Frequency", "446.00625"}, {"Duplex", "+"}, {"Offset", "12.5 kHz"}},
        "1|446.00625|446.01875|None|None" + plain, "");
    row("split Tx in MHz", {{"Frequency", "145.5 MHz"}, {"Duplex", "split"}, {"Offset", "435 MHz"}},
        "1|145.50000|435.00000|None|None" + plain, "");
    row("a unit alone", {{"Frequency", "MHz"}}, "", "Unreadable");

    // Other column sets
    QTest::newRow("old file: Cross without CrossMode is Tone->Tone")
        << QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL")
        << QStringLiteral("1,,146.520000,,0.000000,Cross,100.0,123.0,023,NN,FM,5.00,,,,,")
        << "1|146.52000|146.52000|123.0|100.0" + plain << QString();
    QTest::newRow("no RxDtcsCode: 023 decodes")
        << QStringLiteral("Location,Frequency,Tone,DtcsCode,DtcsPolarity,CrossMode")
        << QStringLiteral("1,146.52,Cross,025,RN,DTCS->DTCS")
        << "1|146.52000|146.52000|D023N|D025I" + plain << QString();
    QTest::newRow("only Frequency: channels from 1")
        << QStringLiteral("Frequency") << QStringLiteral("146.52")
        << "1|146.52000|146.52000|None|None" + plain << QString();
    QTest::newRow("other order and case")
        << QStringLiteral("frequency,LOCATION,name,tone,rtonefreq")
        << QStringLiteral("433.5,7,Abc,Tone,88.5")
        << QStringLiteral("7|433.50000|433.50000|None|88.5|High|Wide|Yes|ABC")
        << QStringLiteral("Name");
    QTest::newRow("no Offset column: 600 kHz up")
        << QStringLiteral("Location,Frequency,Duplex") << QStringLiteral("1,147.000,+")
        << "1|147.00000|147.60000|None|None" + plain << QString();
    QTest::newRow("no Offset column: 600 kHz down")
        << QStringLiteral("Location,Frequency,Duplex") << QStringLiteral("1,146.52,-")
        << "1|146.52000|145.92000|None|None" + plain << QString();
    QTest::newRow("no Offset column, split: Tx 0.6 MHz")
        << QStringLiteral("Location,Frequency,Duplex") << QStringLiteral("1,146.52,split")
        << QString() << QStringLiteral("TxOutOfBand");
    QTest::newRow("no Duplex column: simplex")
        << QStringLiteral("Location,Frequency,Offset") << QStringLiteral("1,146.52,0.6")
        << "1|146.52000|146.52000|None|None" + plain << QString();
    QTest::newRow("columns CHIRP does not know")
        << QStringLiteral("Location,Frequency,Bank,Power") << QStringLiteral("3,145.5,B1,Low")
        << QStringLiteral("3|145.50000|145.50000|None|None|Low|Wide|Yes|") << QString();
    QTest::newRow("short line") << h << QStringLiteral("1,,145.500000")
                                << "1|145.50000|145.50000|None|None" + plain << QString();
    QTest::newRow("blanks around fields")
        << h << QStringLiteral("1, X ,146.52 , + ,0.6")
        << "1|146.52000|147.12000|None|None|High|Wide|Yes| X" << QString();
}

void TestChirpCsv::mapping() {
    QFETCH(QString, header);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(QString, issues);

    const ChirpImport result = ParseChirpCsv(header + "\r\n" + line + "\r\n", English);
    QVERIFY(result.ok);
    QCOMPARE(result.rowCount, 1);
    QCOMPARE(issueNames(result.report), issues);
    for (const ChirpReportEntry& e : result.report) {
        QCOMPARE(e.line, 2);
        QVERIFY(!e.message.isEmpty());
    }
    if (expected.isEmpty()) {
        QVERIFY(result.rows.isEmpty());
        QCOMPARE(result.report.size(), 1);
        QCOMPARE(result.report[0].severity(), Severity::Skipped);
        QCOMPARE(result.report[0].channel, 0);
        QVERIFY(result.hasSkipped());
        return;
    }
    QCOMPARE(result.rows.size(), 1);
    const ChannelCsvRow& row = result.rows[0];
    QCOMPARE(RowTexts(row), texts(expected));
    QCOMPARE(QString::number(row.channel), RowTexts(row)[ColChannel]);
    QVERIFY(!result.hasSkipped());
    for (const ChirpReportEntry& e : result.report) {
        QCOMPARE(e.severity(), Severity::Changed);
        QCOMPARE(e.channel, row.channel);
    }

    // The texts are the ones the grid shows once they are committed.
    RadioImage image;
    InitImage(image);
    ApplyChannelRows(image, result.rows);
    QCOMPARE(DecodeChannelTexts(image, row.channel, English), RowTexts(row));
}

void TestChirpCsv::powerLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("power");
    QTest::addColumn<bool>("reported");
    QTest::newRow("none") << ""
                          << "High" << false;
    QTest::newRow("High") << "High"
                          << "High" << false;
    QTest::newRow("high") << "high"
                          << "High" << false;
    QTest::newRow("Hi") << "Hi"
                        << "High" << false;
    QTest::newRow("Mid") << "Mid"
                         << "Mid" << false;
    QTest::newRow("Medium") << "Medium"
                            << "Mid" << false;
    QTest::newRow("Low") << "Low"
                         << "Low" << false;
    QTest::newRow("Low2") << "Low2"
                          << "Low" << false;
    QTest::newRow("50W") << "50W"
                         << "High" << true;
    QTest::newRow("5.0W") << "5.0W"
                          << "High" << false;
    QTest::newRow("5W") << "5W"
                        << "High" << false;
    QTest::newRow("4W") << "4W"
                        << "High" << true;
    QTest::newRow("3.9W: nearer High") << "3.9W"
                                       << "High" << true;
    QTest::newRow("3.5W: between Mid and High") << "3.5W"
                                                << "Mid" << true;
    QTest::newRow("2.0W") << "2.0W"
                          << "Mid" << false;
    QTest::newRow("2W") << "2W"
                        << "Mid" << false;
    QTest::newRow("1.9W: nearer Mid") << "1.9W"
                                      << "Mid" << true;
    QTest::newRow("1.25W: between Low and Mid") << "1.25W"
                                                << "Low" << true;
    QTest::newRow("1W") << "1W"
                        << "Low" << true;
    QTest::newRow("0.5W") << "0.5W"
                          << "Low" << false;
    QTest::newRow("500mW") << "500mW"
                           << "Low" << false;
    QTest::newRow("5 w") << "5 w"
                         << "High" << false;
    QTest::newRow("Turbo") << "Turbo"
                           << "High" << true;
    QTest::newRow("W alone") << "W"
                             << "High" << true;

    // A number without unit is watts, reported when it is no level's.
    QTest::newRow("bare 5") << "5"
                            << "High" << false;
    QTest::newRow("bare 5.0") << "5.0"
                              << "High" << false;
    QTest::newRow("bare 2") << "2"
                            << "Mid" << false;
    QTest::newRow("bare 0.5") << "0.5"
                              << "Low" << false;
    QTest::newRow("bare .5") << ".5"
                             << "Low" << false;
    QTest::newRow("bare 1") << "1"
                            << "Low" << true;
    QTest::newRow("bare 1.9") << "1.9"
                              << "Mid" << true;
    QTest::newRow("bare 4") << "4"
                            << "High" << true;
    QTest::newRow("bare 50") << "50"
                             << "High" << true;
    QTest::newRow("bare 0") << "0"
                            << "Low" << true;
    QTest::newRow("number with a dot only") << "."
                                            << "High" << true;
}

void TestChirpCsv::powerLabels() {
    QFETCH(QString, label);
    QFETCH(QString, power);
    QFETCH(bool, reported);
    const ChirpImport result =
        ParseChirpCsv(fullHeader + "\n" + chirpLine({{"Power", label}}) + "\n", English);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(RowTexts(result.rows[0])[ColPower], power);
    QCOMPARE(issueNames(result.report), reported ? QStringLiteral("Power") : QString());
    if (reported) {
        QCOMPARE(result.report[0].found, label);
        QCOMPARE(result.report[0].stored, power);
    }
}

void TestChirpCsv::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("fits") << "FRS 1"
                          << "FRS 1";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("signs") << "*+_-"
                           << "*+_-";
    QTest::newRow("leading blanks kept") << "  AB"
                                         << "  AB";
    QTest::newRow("leading blank of a full name") << " 7_AH"
                                                  << " 7_AH";
    QTest::newRow("trailing blanks dropped, as CHIRP does") << "AB  "
                                                            << "AB";
    QTest::newRow("blanks around") << "  AB  "
                                   << "  AB";
    QTest::newRow("inner blanks") << "A  B"
                                  << "A  B";
    QTest::newRow("leading blank of a long name") << " GMRS 21"
                                                  << "GMRS2";
    QTest::newRow("tab in front") << "\tAB"
                                  << "AB";
    QTest::newRow("only blanks") << "   "
                                 << "";
    QTest::newRow("lower case") << "abc"
                                << "ABC";
    QTest::newRow("six: the blank goes first") << "FRS 10"
                                               << "FRS10";
    QTest::newRow("six without blank: cut") << "H-TAC1"
                                            << "H-TAC";
    QTest::newRow("blank and lower case") << "Blue Dot"
                                          << "BLUED";
    QTest::newRow("slash dropped, then cut") << "GMRS 550/15R"
                                             << "GMRS5";
    QTest::newRow("blank kept when it fits") << "a/ b"
                                             << "A B";
    QTest::newRow("letters outside the set") << QStringLiteral("Ünï") << "N";
    QTest::newRow("several blanks") << "A B C D"
                                    << "ABCD";
}

void TestChirpCsv::names() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    const ChirpImport result =
        ParseChirpCsv(fullHeader + "\n" + chirpLine({{"Name", name}}) + "\n", English);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(RowTexts(result.rows[0])[ColName], stored);
    // CHIRP reads a name without its trailing blanks; anything else the radio changes is told.
    const QString read = QString(name).remove(QRegularExpression(QStringLiteral("\\s+$")));
    if (stored == read) {
        QVERIFY(result.report.isEmpty());
    } else {
        QCOMPARE(issueNames(result.report), QStringLiteral("Name"));
        QCOMPARE(result.report[0].found, read);
        QCOMPARE(result.report[0].stored, stored);
    }
}

void TestChirpCsv::missingColumns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tones"); // Dec|Enc
    QTest::addColumn<QString>("issues");

    // Each tone column alone: the others take CHIRP's values.
    QTest::newRow("rToneFreq alone, TSQL: both ways")
        << onlyColumns({{"Tone", "TSQL"}, {"rToneFreq", "141.3"}}) << "141.3|141.3"
        << "";
    QTest::newRow("rToneFreq alone, Tone")
        << onlyColumns({{"Tone", "Tone"}, {"rToneFreq", "141.3"}}) << "None|141.3"
        << "";
    QTest::newRow("rToneFreq alone, Cross: Tone->Tone both ways")
        << onlyColumns({{"Tone", "Cross"}, {"rToneFreq", "141.3"}}) << "141.3|141.3"
        << "";
    QTest::newRow("cToneFreq alone, TSQL")
        << onlyColumns({{"Tone", "TSQL"}, {"cToneFreq", "141.3"}}) << "141.3|141.3"
        << "";
    QTest::newRow("cToneFreq alone, Tone: the encode tone kept")
        << onlyColumns({{"Tone", "Tone"}, {"cToneFreq", "141.3"}}) << "None|141.3"
        << "";
    QTest::newRow("DtcsCode alone")
        << onlyColumns({{"Tone", "DTCS"}, {"DtcsCode", "754"}}) << "D754N|D754N"
        << "";
    QTest::newRow("DtcsPolarity alone: code 023")
        << onlyColumns({{"Tone", "DTCS"}, {"DtcsPolarity", "RN"}}) << "D023N|D023I"
        << "";
    QTest::newRow("RxDtcsCode alone, DTCS: code 023")
        << onlyColumns({{"Tone", "DTCS"}, {"RxDtcsCode", "754"}}) << "D023N|D023N"
        << "";
    QTest::newRow("RxDtcsCode alone, Cross ->DTCS")
        << onlyColumns({{"Tone", "Cross"}, {"CrossMode", "->DTCS"}, {"RxDtcsCode", "754"}})
        << "D754N|67.0"
        << "EncodeAdded";
    QTest::newRow("CrossMode alone")
        << onlyColumns({{"Tone", "Cross"}, {"CrossMode", "DTCS->Tone"}}) << "88.5|D023N"
        << "";

    // No tone column at all.
    QTest::newRow("none, Tone: 88.5") << onlyColumns({{"Tone", "Tone"}}) << "None|88.5"
                                      << "";
    QTest::newRow("none, TSQL") << onlyColumns({{"Tone", "TSQL"}}) << "88.5|88.5"
                                << "";
    QTest::newRow("none, DTCS: 023 NN") << onlyColumns({{"Tone", "DTCS"}}) << "D023N|D023N"
                                        << "";
    QTest::newRow("none, Cross: Tone->Tone") << onlyColumns({{"Tone", "Cross"}}) << "88.5|88.5"
                                             << "";
    QTest::newRow("no Tone column: no tones")
        << onlyColumns({{"rToneFreq", "100.0"}, {"DtcsCode", "754"}}) << "None|None"
        << "";

    // Each tone column absent from a full file.
    QTest::newRow("without rToneFreq, Tone: cToneFreq encodes")
        << allColumnsBut("rToneFreq", {{"Tone", "Tone"}, {"cToneFreq", "141.3"}}) << "None|141.3"
        << "";
    QTest::newRow("without rToneFreq, Cross")
        << allColumnsBut("rToneFreq", {{"Tone", "Cross"}, {"cToneFreq", "123.0"}}) << "123.0|123.0"
        << "";
    QTest::newRow("without cToneFreq, TSQL: rToneFreq both ways")
        << allColumnsBut("cToneFreq", {{"Tone", "TSQL"}, {"rToneFreq", "141.3"}}) << "141.3|141.3"
        << "";
    QTest::newRow("without DtcsCode, DTCS: 023")
        << allColumnsBut("DtcsCode",
                         {{"Tone", "DTCS"}, {"DtcsPolarity", "NR"}, {"RxDtcsCode", "754"}})
        << "D023I|D023N"
        << "";
    QTest::newRow("without DtcsCode, Cross DTCS->Tone")
        << allColumnsBut("DtcsCode",
                         {{"Tone", "Cross"}, {"CrossMode", "DTCS->Tone"}, {"cToneFreq", "123.0"}})
        << "123.0|D023N"
        << "";
    QTest::newRow("without DtcsPolarity: NN")
        << allColumnsBut("DtcsPolarity", {{"Tone", "DTCS"}, {"DtcsCode", "754"}}) << "D754N|D754N"
        << "";
    QTest::newRow("without RxDtcsCode: 023 decodes")
        << allColumnsBut("RxDtcsCode", {{"Tone", "Cross"},
                                        {"CrossMode", "Tone->DTCS"},
                                        {"DtcsCode", "754"},
                                        {"DtcsPolarity", "NR"}})
        << "D023I|88.5"
        << "";
    QTest::newRow("without CrossMode: Tone->Tone")
        << allColumnsBut("CrossMode",
                         {{"Tone", "Cross"}, {"rToneFreq", "100.0"}, {"cToneFreq", "123.0"}})
        << "123.0|100.0"
        << "";

    // A column that is there but empty is no missing one.
    QTest::newRow("empty cToneFreq, TSQL")
        << onlyColumns({{"Tone", "TSQL"}, {"cToneFreq", ""}}) << "None|None"
        << "Tone";
    QTest::newRow("empty DtcsCode, DTCS")
        << onlyColumns({{"Tone", "DTCS"}, {"DtcsCode", ""}}) << "None|None"
        << "Tone";
}

void TestChirpCsv::missingColumns() {
    QFETCH(QString, text);
    QFETCH(QString, tones);
    QFETCH(QString, issues);
    const ChirpImport result = ParseChirpCsv(text, English);
    QVERIFY(result.ok);
    QCOMPARE(result.rows.size(), 1);
    const ChannelTexts& t = RowTexts(result.rows[0]);
    QCOMPARE(t[ColDec] + u'|' + t[ColEnc], tones);
    QCOMPARE(issueNames(result.report), issues);
    QCOMPARE(t, texts(QStringLiteral("1|146.52000|146.52000|%1|High|Wide|Yes|").arg(tones)));
}

void TestChirpCsv::nameCollisions_data() {
    QTest::addColumn<QStringList>("names"); // one row each; "AM:" in front makes it an AM row
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("messages");
    QTest::newRow("shortened to the same name")
        << QStringList{"GMRS 21", "GMRS 22"} << QStringList{"GMRS2", "GMRS2"}
        << "name \"GMRS 21\" stored as \"GMRS2\"\n"
           "name \"GMRS 22\" stored as \"GMRS2\", the name of line 2";
    QTest::newRow("the third of three names the first line")
        << QStringList{"GMRS 21", "GMRS 22", "GMRS 23"} << QStringList{"GMRS2", "GMRS2", "GMRS2"}
        << "name \"GMRS 21\" stored as \"GMRS2\"\n"
           "name \"GMRS 22\" stored as \"GMRS2\", the name of line 2\n"
           "name \"GMRS 23\" stored as \"GMRS2\", the name of line 2";
    QTest::newRow("shortened to a name written as it stands")
        << QStringList{"GMRS2", "gmrs 2"} << QStringList{"GMRS2", "GMRS2"}
        << "name \"gmrs 2\" stored as \"GMRS2\", the name of line 2";
    QTest::newRow("the same name twice in the file is no change")
        << QStringList{"CALL", "CALL"} << QStringList{"CALL", "CALL"} << QString();
    QTest::newRow("a skipped row holds no name")
        << QStringList{"AM:GMRS 21", "GMRS 22"} << QStringList{"GMRS2"}
        << "mode AM cannot be stored: the radio has FM and NFM only\n"
           "name \"GMRS 22\" stored as \"GMRS2\"";
    QTest::newRow("empty names do not collide")
        << QStringList{"///", "***/"} << QStringList{"", "***"}
        << "name \"///\" stored as \"\"\nname \"***/\" stored as \"***\"";
}

void TestChirpCsv::nameCollisions() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, stored);
    QFETCH(QString, messages);
    QString text = fullHeader + "\n";
    int location = 0;
    for (const QString& name : names) {
        const bool am = name.startsWith(QLatin1String("AM:"));
        text += chirpLine({{"Location", QString::number(++location)},
                           {"Name", am ? name.mid(3) : name},
                           {"Mode", am ? "AM" : "FM"}}) +
                "\n";
    }
    const ChirpImport result = ParseChirpCsv(text, English);
    QStringList got;
    for (const ChannelCsvRow& row : result.rows)
        got << RowTexts(row)[ColName];
    QCOMPARE(got, stored);
    QStringList report;
    for (const ChirpReportEntry& e : result.report)
        report << e.message;
    QCOMPARE(report.join(u'\n'), messages);
}

void TestChirpCsv::leadingBlankRoundTrip() {
    RadioImage source;
    InitImage(source);
    program(source, 7, "145.50000|145.50000|None|None|High|Wide|Yes| 7_AH");
    program(source, 8, "145.52500|145.52500|None|None|High|Wide|Yes|  A");
    const ChirpImport imported = ParseChirpCsv(ChirpCsvText(source), English);
    QVERIFY(imported.report.isEmpty());
    QCOMPARE(imported.rows.size(), 2);
    QCOMPARE(RowTexts(imported.rows[0])[ColName], QStringLiteral(" 7_AH"));
    QCOMPARE(RowTexts(imported.rows[1])[ColName], QStringLiteral("  A"));
}

void TestChirpCsv::longReport_data() {
    QTest::addColumn<int>("skippedRows");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("unlisted");
    QTest::newRow("room for all") << 200 << 200 << 0;
    QTest::newRow("one skipped row more") << 201 << 200 << 1;
    QTest::newRow("many") << 5000 << 200 << 4800;
}

void TestChirpCsv::longReport() {
    QFETCH(int, skippedRows);
    QFETCH(int, listed);
    QFETCH(int, unlisted);
    // AM rows the radio cannot hold, then one whose name is shortened.
    QString text = QStringLiteral("Location,Frequency,Mode,Name\n");
    for (int row = 1; row <= skippedRows; ++row)
        text += QStringLiteral("%1,121.5,AM,\n").arg(row);
    text += QStringLiteral("7,146.52,FM,CALL 1\n");
    const ChirpImport result = ParseChirpCsv(text, English);
    QVERIFY(result.ok);
    QCOMPARE(result.rowCount, skippedRows + 1);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.unlistedSkips, unlisted);
    QCOMPARE(result.reportCount(), skippedRows + 1);
    QVERIFY(result.hasSkipped());
    // The skipped rows listed are the first ones; a changed row is listed wherever it stands.
    QCOMPARE(result.report.size(), listed + 1);
    for (int i = 0; i < listed; ++i) {
        QCOMPARE(result.report[i].issue, Issue::Mode);
        QCOMPARE(result.report[i].line, i + 2);
    }
    QCOMPARE(result.report.last().issue, Issue::Name);
    QCOMPARE(result.report.last().line, skippedRows + 2);
}

void TestChirpCsv::repeatedLocation() {
    const QString text = fullHeader + "\n" + chirpLine({{"Location", "5"}, {"Name", "A"}}) + "\n" +
                         chirpLine({{"Location", "6"}}) + "\n" +
                         chirpLine({{"Location", "5"}, {"Name", "B"}}) + "\n";
    const ChirpImport result = ParseChirpCsv(text, English);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows[0].channel, 5);
    QCOMPARE(RowTexts(result.rows[0])[ColName], QStringLiteral("A"));
    QCOMPARE(issueNames(result.report), QStringLiteral("Location"));
    QCOMPARE(result.report[0].line, 4);
    QVERIFY2(result.report[0].message.contains(QLatin1String("line 2")),
             qPrintable(result.report[0].message));
}

void TestChirpCsv::startChannel_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QString>("issues");
    const QString h = fullHeader + "\n";
    const auto at = [](const char* location, const char* mode = "FM") {
        return chirpLine({{"Location", location}, {"Mode", mode}}) + "\n";
    };
    QTest::newRow("from 1, locations not read")
        << h + at("25") + at("26") + at("27") << 1 << QList<int>{1, 2, 3} << QString();
    QTest::newRow("skipped rows take no channel")
        << h + at("1", "AM") + at("2") + at("3") << 10 << QList<int>{10, 11} << "Mode";
    QTest::newRow("past 128") << h + at("1") + at("2") + at("3") << 127 << QList<int>{127, 128}
                              << "Location";
    QTest::newRow("locations above 128 fit")
        << h + at("200") + at("201") << 5 << QList<int>{5, 6} << QString();
    QTest::newRow("unreadable location does not matter")
        << h + at("x") << 3 << QList<int>{3} << QString();
    QTest::newRow("no start: locations")
        << h + at("25") + at("3") << 0 << QList<int>{25, 3} << QString();
    QTest::newRow("no Location column: file order from 1")
        << QStringLiteral("Frequency,Name\n146.52,A\n146.53,B\n") << 0 << QList<int>{1, 2}
        << QString();
    QTest::newRow("no Location column, start 64")
        << QStringLiteral("Frequency,Name\n146.52,A\n146.53,B\n") << 64 << QList<int>{64, 65}
        << QString();
}

void TestChirpCsv::startChannel() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QList<int>, channels);
    QFETCH(QString, issues);
    const ChirpImport result = ParseChirpCsv(text, English, start);
    QVERIFY(result.ok);
    QList<int> got;
    for (const ChannelCsvRow& row : result.rows) {
        got << row.channel;
        QCOMPARE(RowTexts(row)[ColChannel], QString::number(row.channel));
    }
    QCOMPARE(got, channels);
    QCOMPARE(issueNames(result.report), issues);
}

void TestChirpCsv::fileForms_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("nameLine"); // the line of the second row, whose name is changed
    const QByteArray h = fullHeader.toUtf8();
    const QByteArray a = chirpLine({{"Location", "1"}, {"Name", "A"}}).toUtf8();
    const QByteArray b = chirpLine({{"Location", "2"}, {"Name", "b"}}).toUtf8();
    const QByteArray quoted =
        chirpLine({{"Location", "2"}, {"Name", "b"}, {"Comment", "two\n#lines, \"quoted\""}})
            .toUtf8();
    QTest::newRow("CRLF") << h + "\r\n" + a + "\r\n" + b + "\r\n" << 3;
    QTest::newRow("LF") << h + "\n" + a + "\n" + b + "\n" << 3;
    QTest::newRow("no final line end") << h + "\n" + a + "\n" + b << 3;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + h + "\r\n" + a + "\r\n" + b + "\r\n" << 3;
    QTest::newRow("empty lines") << h + "\r\n\r\n" + a + "\r\n\r\n" + b + "\r\n\r\n" << 5;
    QTest::newRow("comments") << "# exported \"by hand\"\r\n" + h + "\r\n#,x\r\n" + a + "\r\n" + b +
                                     "\r\n# end\r\n"
                              << 5;
    QTest::newRow("comment after a byte order mark")
        << "\xEF\xBB\xBF# list\n" + h + "\n" + a + "\n" + b + "\n"
        << 4;
    QTest::newRow("# inside a quoted field is no comment")
        << h + "\r\n" + a + "\r\n" + quoted + "\r\n"
        << 3;
}

void TestChirpCsv::fileForms() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, nameLine);
    const ChirpImport result = ParseChirpCsvBytes(bytes, English);
    QVERIFY2(result.ok, qPrintable(result.error.text(English)));
    QCOMPARE(result.rowCount, 2);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(RowTexts(result.rows[0]), texts("1|146.52000|146.52000|None|None|High|Wide|Yes|A"));
    QCOMPARE(RowTexts(result.rows[1]), texts("2|146.52000|146.52000|None|None|High|Wide|Yes|B"));
    QCOMPARE(issueNames(result.report), QStringLiteral("Name"));
    QCOMPARE(result.report[0].line, nameLine);
}

void TestChirpCsv::fileRefusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << 1 << "header line is missing";
    QTest::newRow("only comments") << QByteArray("# a\r\n# b\r\n") << 1 << "header line is missing";
    QTest::newRow("no Frequency column")
        << QByteArray("Location,Name\r\n1,A\r\n") << 1 << "no Frequency column";
    QTest::newRow("the grid's own table")
        << QByteArray("CH.,Rx Freq,Tx Freq,Dec.,Enc.,TX Power,W/N,Scan Add,Beat Shift,BCL,VOX,"
                      "OPTION,Alias\r\n")
        << 1 << "no Frequency column";
    QTest::newRow("header after a comment")
        << QByteArray("# x\r\nLocation\r\n") << 2 << "no Frequency column";
    QTest::newRow("not UTF-8") << fullHeader.toUtf8() + "\r\n1,\xE9,146.52\r\n" << 2 << "not UTF-8";
    QTest::newRow("no channel rows") << fullHeader.toUtf8() + "\r\n" << 1 << "holds no channels";
    QTest::newRow("comments only after the header")
        << QByteArray("# list\r\nLocation,Frequency\r\n# none yet\r\n") << 2 << "holds no channels";
}

void TestChirpCsv::fileRefusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const ChirpImport result = ParseChirpCsvBytes(bytes, English);
    QVERIFY(!result.ok);
    QVERIFY(result.rows.isEmpty());
    QVERIFY(result.report.isEmpty());
    QCOMPARE(result.error.line, line);
    QVERIFY2(result.error.reasonText(English).contains(reason),
             qPrintable(result.error.reasonText(English)));
}

void TestChirpCsv::fixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QString>("counts");
    QTest::newRow("eu-lpd-pmr") << "eu-lpd-pmr.csv" << 85 << 85 << "Name=85";
    QTest::newRow("generic") << "generic.csv" << 95 << 40
                             << "Mode=6 OutOfBand=30 Location=19 Name=29 Snapped=2 Power=40";
    QTest::newRow("uk-business") << "uk-business.csv" << 15 << 10 << "OutOfBand=5 Name=6";
    QTest::newRow("us-calling") << "us-calling.csv" << 4 << 3 << "OutOfBand=1 Name=3";
    // Powers such as 50W are no level of the radio: each is reported with the level it became.
    QTest::newRow("us-frs-gmrs") << "us-frs-gmrs.csv" << 52 << 52 << "Name=43 Power=16";
    QTest::newRow("us-marine") << "us-marine.csv" << 50 << 50 << "Name=48 Power=50";
    QTest::newRow("us-murs") << "us-murs.csv" << 5 << 5 << "Name=5";
    // 211 entries: the skipped rows past the first 200 are counted.
    QTest::newRow("us-railroad") << "us-railroad.csv" << 186 << 128
                                 << "Location=47 Name=128 Snapped=25 unlisted=11";
}

void TestChirpCsv::fixtures() {
    QFETCH(QString, file);
    QFETCH(int, rowCount);
    QFETCH(int, imported);
    QFETCH(QString, counts);
    const ChirpImport result = ParseChirpCsvBytes(readFixture(file), English);
    QVERIFY2(result.ok, qPrintable(result.error.text(English)));
    QCOMPARE(result.rowCount, rowCount);
    QCOMPARE(int(result.rows.size()), imported);
    QCOMPARE(issueCounts(result), counts);

    // Every row is imported or stands in the report as skipped, never both.
    int skipped = 0;
    QSet<int> channels;
    for (const ChannelCsvRow& row : result.rows)
        channels.insert(row.channel);
    QCOMPARE(int(channels.size()), imported);
    for (const ChirpReportEntry& e : result.report) {
        QVERIFY(e.line >= 2 && e.line <= rowCount + 1);
        if (e.severity() == Severity::Skipped) {
            ++skipped;
            QCOMPARE(e.channel, 0);
        } else {
            QVERIFY(channels.contains(e.channel));
            QCOMPARE(e.location, QString::number(e.channel));
        }
    }
    QCOMPARE(imported + skipped + result.unlistedSkips, rowCount);
}

void TestChirpCsv::fixtureChannels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // CH|Rx|Tx|Dec|Enc|Power|W/N|Scan|Name
    QTest::newRow("PMR, 6.25 kHz, no Power column")
        << "eu-lpd-pmr.csv"
        << "71|446.00625|446.00625|None|None|High|Narrow|Yes|PMR01";
    QTest::newRow("LPD: Offset without Duplex is simplex")
        << "eu-lpd-pmr.csv"
        << "1|433.07500|433.07500|None|None|High|Wide|Yes|LPD01";
    QTest::newRow("DTCS repeater") << "generic.csv"
                                   << "25|443.10000|448.10000|D032N|D032N|High|Wide|Yes|H-TAC";
    QTest::newRow("Tone repeater -") << "generic.csv"
                                     << "54|145.33000|144.73000|None|186.2|High|Wide|Yes|OEMNC";
    QTest::newRow("TSQL with two different tones")
        << "generic.csv"
        << "124|155.75000|155.75000|156.7|156.7|High|Wide|Yes|VCALL";
    QTest::newRow("TSQL repeater") << "generic.csv"
                                   << "53|440.35000|445.35000|127.3|127.3|High|Wide|Yes|WASEC";
    QTest::newRow("no tone although rToneFreq is set")
        << "generic.csv"
        << "51|146.90000|146.30000|None|None|High|Wide|Yes|WAPRI";
    QTest::newRow("UHF without Power column")
        << "uk-business.csv"
        << "13|449.31250|449.31250|None|None|High|Narrow|Yes|BRSL1";
    QTest::newRow("lower case name") << "us-calling.csv"
                                     << "2|146.52000|146.52000|None|None|High|Wide|Yes|2MCAL";
    QTest::newRow("FRS 2W is Mid") << "us-frs-gmrs.csv"
                                   << "1|462.56250|462.56250|None|None|Mid|Narrow|Yes|FRS 1";
    QTest::newRow("FRS 0.5W is Low") << "us-frs-gmrs.csv"
                                     << "8|467.56250|467.56250|None|None|Low|Narrow|Yes|FRS 8";
    QTest::newRow("GMRS 5W is High") << "us-frs-gmrs.csv"
                                     << "23|462.56250|462.56250|None|None|High|Wide|Yes|GMRS1";
    QTest::newRow("GMRS repeater") << "us-frs-gmrs.csv"
                                   << "45|462.55000|467.55000|None|None|High|Wide|Yes|GMRS5";
    QTest::newRow("marine duplex") << "us-marine.csv"
                                   << "1|156.05000|151.45000|None|None|High|Wide|Yes|SEA01";
    QTest::newRow("marine duplex without offset")
        << "us-marine.csv"
        << "15|156.90000|156.90000|None|None|High|Wide|Yes|SEA18";
    QTest::newRow("MURS 2.0W is Mid") << "us-murs.csv"
                                      << "4|154.57000|154.57000|None|None|Mid|Wide|Yes|BLUED";
    QTest::newRow("railroad on 6.25 kHz")
        << "us-railroad.csv"
        << "98|160.23750|160.23750|None|None|High|Narrow|Yes|AAR10";
    QTest::newRow("railroad snapped to 6.25 kHz")
        << "us-railroad.csv"
        << "100|160.26875|160.26875|None|None|High|Narrow|Yes|AAR11";
    QTest::newRow("railroad channel 128")
        << "us-railroad.csv"
        << "128|160.68750|160.68750|None|None|High|Narrow|Yes|AAR13";
}

void TestChirpCsv::fixtureChannels() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const ChannelTexts want = texts(expected);
    const ChirpImport result = ParseChirpCsvBytes(readFixture(file), English);
    for (const ChannelCsvRow& row : result.rows)
        if (RowTexts(row)[ColChannel] == want[ColChannel]) {
            QCOMPARE(RowTexts(row), want);
            return;
        }
    QFAIL("the channel was not imported");
}

void TestChirpCsv::exportText() {
    RadioImage image;
    InitImage(image);
    program(image, 1, "146.52000|146.52000|None|None|High|Wide|Yes|CALL");
    program(image, 2, "446.00625|441.00625|D023I|D023N|Low|Narrow|No|PMR 1");
    program(image, 5, "145.50000|435.00000|None|100.0|Mid|Wide|Yes|");
    program(image, 128, "440.00000|445.00000|123.0|D754I|High|Wide|Yes|AB");
    ChannelTexts t = DecodeChannelTexts(image, 5, English);
    t[ColBcl] = t[ColVox] = QStringLiteral("On");
    t[ColBeatShift] = QStringLiteral("Beat Shift2");
    t[ColOption] = QStringLiteral("Compand");
    EncodeChannelTexts(image, 5, t, English);
    const QString expected =
        fullHeader + ",BCL,VOX,BeatShift,Option\r\n" +
        "1,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,,"
        "Off,Off,Off,Off\r\n"
        "2,PMR 1,446.006250,-,5.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,NFM,6.25,S,0.5W,,,,,,"
        "Off,Off,Off,Off\r\n"
        "5,,145.500000,split,435.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,2.0W,,,,,,"
        "On,On,2,Compand\r\n"
        "128,AB,440.000000,+,5.000000,Cross,88.5,123.0,754,RN,023,DTCS->Tone,FM,5.00,,5.0W,,,,,,"
        "Off,Off,Off,Off\r\n";
    QCOMPARE(ChirpCsvText(image), expected);
}

void TestChirpCsv::exportTones_data() {
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("enc");
    // Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("back"); // Dec|Enc after import
    QTest::newRow("none") << "None"
                          << "None"
                          << ",88.5,88.5,023,NN,023,Tone->Tone"
                          << "None|None";
    QTest::newRow("encode only") << "None"
                                 << "100.0"
                                 << "Tone,100.0,88.5,023,NN,023,Tone->Tone"
                                 << "None|100.0";
    QTest::newRow("same tone both ways") << "100.0"
                                         << "100.0"
                                         << "TSQL,100.0,100.0,023,NN,023,Tone->Tone"
                                         << "100.0|100.0";
    QTest::newRow("same code both ways") << "D023N"
                                         << "D023N"
                                         << "DTCS,88.5,88.5,023,NN,023,Tone->Tone"
                                         << "D023N|D023N";
    QTest::newRow("same code, decode inverted") << "D754I"
                                                << "D754N"
                                                << "DTCS,88.5,88.5,754,NR,754,Tone->Tone"
                                                << "D754I|D754N";
    QTest::newRow("same code, encode inverted") << "D754N"
                                                << "D754I"
                                                << "DTCS,88.5,88.5,754,RN,754,Tone->Tone"
                                                << "D754N|D754I";
    QTest::newRow("two tones") << "123.0"
                               << "100.0"
                               << "Cross,100.0,123.0,023,NN,023,Tone->Tone"
                               << "123.0|100.0";
    QTest::newRow("tone out, code in") << "D754I"
                                       << "100.0"
                                       << "Cross,100.0,88.5,023,NR,754,Tone->DTCS"
                                       << "D754I|100.0";
    QTest::newRow("code out, tone in") << "123.0"
                                       << "D025I"
                                       << "Cross,88.5,123.0,025,RN,023,DTCS->Tone"
                                       << "123.0|D025I";
    QTest::newRow("code out only") << "None"
                                   << "D025N"
                                   << "Cross,88.5,88.5,025,NN,023,DTCS->"
                                   << "None|D025N";
    QTest::newRow("two codes") << "D754I"
                               << "D023N"
                               << "Cross,88.5,88.5,023,NR,754,DTCS->DTCS"
                               << "D754I|D023N";
    QTest::newRow("decode only is stored with 67.0") << "88.5"
                                                     << "None"
                                                     << "Cross,67.0,88.5,023,NN,023,Tone->Tone"
                                                     << "88.5|67.0";
}

void TestChirpCsv::exportTones() {
    QFETCH(QString, dec);
    QFETCH(QString, enc);
    QFETCH(QString, fields);
    QFETCH(QString, back);
    RadioImage image;
    InitImage(image);
    program(image, 9, "146.52000|146.52000|" + dec + u'|' + enc + "|High|Wide|Yes|");
    const QStringList lines = ChirpCsvText(image).split(QLatin1String("\r\n"));
    QCOMPARE(lines.size(), 3);
    const QStringList row = lines[1].split(u',');
    QCOMPARE(row.mid(5, 7).join(u','), fields);

    const ChirpImport imported = ParseChirpCsv(lines.join(QLatin1String("\r\n")), English);
    QCOMPARE(imported.rows.size(), 1);
    QVERIFY(imported.report.isEmpty());
    const ChannelTexts& t = RowTexts(imported.rows[0]);
    QCOMPARE(t[ColDec] + u'|' + t[ColEnc], back);
}

void TestChirpCsv::exportDuplex_data() {
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("duplex");
    QTest::addColumn<QString>("offset");
    QTest::newRow("simplex") << "146.52000"
                             << "146.52000"
                             << ""
                             << "0.000000";
    QTest::newRow("+") << "147.38000"
                       << "147.98000"
                       << "+"
                       << "0.600000";
    QTest::newRow("-") << "446.00625"
                       << "441.00625"
                       << "-"
                       << "5.000000";
    QTest::newRow("large offset inside UHF") << "550.00000"
                                             << "300.00000"
                                             << "-"
                                             << "250.000000";
    QTest::newRow("VHF to UHF") << "145.50000"
                                << "435.00000"
                                << "split"
                                << "435.000000";
    QTest::newRow("UHF to VHF") << "435.00000"
                                << "145.50000"
                                << "split"
                                << "145.500000";
    QTest::newRow("just across 300 MHz") << "299.99500"
                                         << "300.00000"
                                         << "split"
                                         << "300.000000";
}

void TestChirpCsv::exportDuplex() {
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(QString, duplex);
    QFETCH(QString, offset);
    RadioImage image;
    InitImage(image);
    program(image, 3, rx + u'|' + tx + "|None|None|High|Wide|Yes|");
    const QString text = ChirpCsvText(image);
    const QStringList row = text.split(QLatin1String("\r\n")).at(1).split(u',');
    QCOMPARE(row.at(3), duplex);
    QCOMPARE(row.at(4), offset);
    const ChirpImport imported = ParseChirpCsv(text, English);
    QCOMPARE(imported.rows.size(), 1);
    QCOMPARE(RowTexts(imported.rows[0])[ColRx], rx);
    QCOMPARE(RowTexts(imported.rows[0])[ColTx], tx);
}

void TestChirpCsv::roundTrip_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(English);
    QTest::newRow("Chinese") << int(Chinese);
}

void TestChirpCsv::roundTrip() {
    QFETCH(int, language);
    const RadioImage source = variedImage();
    const QString text = ChirpCsvText(source);
    QCOMPARE(text.count(QLatin1String("\r\n")), 1 + 13);

    const ChirpImport imported = ParseChirpCsv(text, language);
    QVERIFY(imported.ok);
    QCOMPARE(imported.rowCount, 13);
    QCOMPARE(imported.rows.size(), 13);
    QCOMPARE(issueNames(imported.report), QString());
    for (const ChannelCsvRow& row : imported.rows)
        QCOMPARE(RowTexts(row, language), DecodeChannelTexts(source, row.channel, language));

    RadioImage fresh;
    InitImage(fresh);
    ApplyChannelRows(fresh, imported.rows);
    QCOMPARE(channelBytes(fresh), channelBytes(source));
    QCOMPARE(ChirpCsvText(fresh), text);
}

void TestChirpCsv::exportKeepsWhatChirpCannotHold() {
    RadioImage source;
    InitImage(source);
    ChannelTexts t = texts("7|145.50000|145.50000|None|None|Low|Wide|Yes|BCL");
    t[ColBeatShift] = QStringLiteral("Beat Shift2");
    t[ColBcl] = t[ColVox] = QStringLiteral("On");
    t[ColOption] = QStringLiteral("Scramble");
    EncodeChannelTexts(source, 7, t, English);

    const ChirpImport imported = ParseChirpCsv(ChirpCsvText(source), English);
    QCOMPARE(imported.rows.size(), 1);
    QVERIFY(imported.report.isEmpty());
    QVERIFY(imported.missingOwnColumns.isEmpty());
    t[ColChannel] = QStringLiteral("7");
    QCOMPARE(RowTexts(imported.rows[0]), t);
}

void TestChirpCsv::ownColumns_data() {
    QTest::addColumn<QString>("columns"); // header names after Location,Frequency
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("back");   // BCL|VOX|Beat Shift|Option after import
    QTest::addColumn<QString>("issues"); // report entries
    QTest::addColumn<QString>("missing");
    QTest::newRow("all four") << "BCL,VOX,BeatShift,Option"
                              << "On,On,1,Compand"
                              << "On|On|Beat Shift1|Compand"
                              << ""
                              << "";
    QTest::newRow("any case, any order") << "option,beatshift,vox,bcl"
                                         << "scramble,2,off,ON"
                                         << "On|Off|Beat Shift2|Scramble"
                                         << ""
                                         << "";
    QTest::newRow("empty values are the new channel's") << "BCL,VOX,BeatShift,Option"
                                                        << ",,,"
                                                        << "Off|Off|Off|Off"
                                                        << ""
                                                        << "";
    QTest::newRow("unknown values reported") << "BCL,VOX,BeatShift,Option"
                                             << "yes,On,3,Off"
                                             << "Off|On|Off|Off"
                                             << "OwnColumn,OwnColumn"
                                             << "";
    QTest::newRow("a list of CHIRP's own") << "Name"
                                           << "X"
                                           << "Off|Off|Off|Off"
                                           << ""
                                           << "BCL VOX BeatShift Option";
    QTest::newRow("some of them") << "VOX"
                                  << "On"
                                  << "Off|On|Off|Off"
                                  << ""
                                  << "BCL BeatShift Option";
}

void TestChirpCsv::ownColumns() {
    QFETCH(QString, columns);
    QFETCH(QString, values);
    QFETCH(QString, back);
    QFETCH(QString, issues);
    QFETCH(QString, missing);
    const ChirpImport result =
        ParseChirpCsv("Location,Frequency," + columns + "\n3,145.500000," + values + "\n", English);
    QVERIFY2(result.ok, qPrintable(result.error.text(English)));
    QCOMPARE(result.rows.size(), 1);
    const ChannelTexts t = RowTexts(result.rows[0]);
    QCOMPARE(QStringList({t[ColBcl], t[ColVox], t[ColBeatShift], t[ColOption]}).join(u'|'), back);
    QCOMPARE(issueNames(result.report), issues);
    QCOMPARE(result.missingOwnColumns.join(u' '), missing);
}

// A list without the program's own columns that replaces a programmed channel says which of
// its settings go back to the new channel's; nothing is said where nothing is lost.
void TestChirpCsv::resetFieldsReported_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("programmed"); // BCL|VOX|Beat Shift|Option of channel 3 now
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message"); // empty: no entry
    const QString chirpOnly = QStringLiteral("Location,Frequency\n3,145.500000\n");
    QTest::newRow("BCL and VOX lost") << chirpOnly << "On|On|Off|Off" << int(English)
                                      << "BCL, VOX set to the new-channel value: the list has "
                                         "no column for it";
    QTest::newRow("all four lost, Chinese")
        << chirpOnly << "On|On|Beat Shift1|Compand" << int(Chinese)
        << QString::fromUtf8("繁忙锁定、声控、拍频偏移、可选已设为新信道的值：列表中没有对应的列");
    QTest::newRow("nothing to lose") << chirpOnly << "Off|Off|Off|Off" << int(English) << "";
    QTest::newRow("empty channel") << chirpOnly << "" << int(English) << "";
    QTest::newRow("the list has the columns")
        << "Location,Frequency,BCL,VOX,BeatShift,Option\n3,145.500000,Off,Off,Off,Off\n"
        << "On|On|Beat Shift1|Compand" << int(English) << "";
}

void TestChirpCsv::resetFieldsReported() {
    QFETCH(QString, list);
    QFETCH(QString, programmed);
    QFETCH(int, language);
    QFETCH(QString, message);
    const ChirpImport result = ParseChirpCsv(list, language);
    QVERIFY(result.ok);
    const auto now = [&programmed, language](int channel) -> std::optional<ChannelRecord> {
        if (channel != 3 || programmed.isEmpty())
            return std::nullopt;
        ChannelTexts t = NewChannelTexts(QStringLiteral("146.00000"), language);
        const QStringList words = programmed.split(u'|');
        t[ColBcl] = ChannelWords::onOff(words[0] == u"On", language);
        t[ColVox] = ChannelWords::onOff(words[1] == u"On", language);
        t[ColBeatShift] = ChannelWords::beatShift(words[2].right(1).toInt(), language);
        t[ColOption] = ChannelWords::option(words[3] == u"Compand" ? 1 : 0, language);
        return ChannelTextsToRecord(t, language);
    };
    const QList<ChirpReportEntry> entries =
        ResetFieldEntries(result.rows, result.missingOwnColumns, now, language);
    if (message.isEmpty()) {
        QVERIFY(entries.isEmpty());
        return;
    }
    QCOMPARE(entries.size(), 1);
    QCOMPARE(int(entries[0].issue), int(Issue::Reset));
    QCOMPARE(entries[0].channel, 3);
    QCOMPARE(entries[0].line, 2);
    QCOMPARE(entries[0].message, message);
    QCOMPARE(entries[0].severity(), ChirpReportEntry::Severity::Changed);
}

void TestChirpCsv::reportText_data() {
    QTest::addColumn<int>("issue");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("text");
    QTest::newRow("skipped") << int(Issue::Mode) << "88" << 0 << "line 12, location 88: skipped: m";
    QTest::newRow("changed") << int(Issue::Name) << "3" << 10
                             << "line 12, location 3, channel 10: changed: m";
    QTest::newRow("changed, no location")
        << int(Issue::Snapped) << "" << 4 << "line 12, channel 4: changed: m";
    QTest::newRow("skipped, no location")
        << int(Issue::Location) << "" << 0 << "line 12: skipped: m";
}

// Python's csv module, which CHIRP reads with, takes a quote that is not where a CSV file puts
// one as it comes; each such field is reported with what was read.
void TestChirpCsv::quotesAsChirpReadsThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("names"); // the names of the imported rows
    QTest::addColumn<QString>("issues");
    const QByteArray h = "Location,Frequency,Name\r\n";
    QTest::newRow("a quote inside an unquoted field") << h + "1,146.52,6\" NET\r\n"
                                                      << "6 NET"
                                                      << "Quotes,Name";
    QTest::newRow("text after the closing quote") << h + "1,146.52,\"AB\"C\r\n"
                                                  << "ABC"
                                                  << "Quotes";
    QTest::newRow("a quote left open in the last field") << h + "1,146.52,\"AB"
                                                         << "AB"
                                                         << "Quotes";
    QTest::newRow("a quote left open runs to the end") << h + "1,146.52,\"AB\r\n2,146.52,CD\r\n"
                                                       << "AB214"
                                                       << "Quotes,Name";
    QTest::newRow("doubled quotes are one") << h + "1,146.52,\"A\"\"B\"\r\n"
                                            << "AB"
                                            << "Name";
    QTest::newRow("a comment line with a stray quote")
        << "# it's a \"list\r\n" + h + "1,146.52,A\r\n"
        << "A"
        << "";
}

void TestChirpCsv::quotesAsChirpReadsThem() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, names);
    QFETCH(QString, issues);
    const ChirpImport result = ParseChirpCsvBytes(bytes, English);
    QVERIFY2(result.ok, qPrintable(result.error.text(English)));
    QStringList imported;
    for (const ChannelCsvRow& row : result.rows)
        imported << row.record.name;
    QCOMPARE(imported.join(u'|'), names);
    QCOMPARE(issueNames(result.report), issues);
}

// A row lands on the raster exactly where the same frequencies typed into the grid land, ties
// between the rasters included.
void TestChirpCsv::rasterAsTyped_data() {
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    for (const char* rx : {"128.077500", "128.013750", "146.522500", "446.003125", "433.501250"})
        QTest::addRow("%s", rx) << rx << "440.003750";
}

void TestChirpCsv::rasterAsTyped() {
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    const ChirpImport result =
        ParseChirpCsv("Location,Frequency,Duplex,Offset\n1," + rx + ",split," + tx + "\n", English);
    QCOMPARE(result.rows.size(), 1);
    const QString typedRx = RoundFrequency(rx, ColRx, QString());
    QCOMPARE(RowTexts(result.rows[0])[ColRx], typedRx);
    QCOMPARE(RowTexts(result.rows[0])[ColTx], RoundFrequency(tx, ColTx, typedRx));
}

void TestChirpCsv::controlBytesAreShownEscaped() {
    const QByteArray bytes =
        QByteArrayLiteral("Location,Frequency,Mode\r\n1,146.52,A\x00M\x1b[2J\r\n");
    const ChirpImport result = ParseChirpCsvBytes(bytes, English);
    QVERIFY(result.ok);
    QCOMPARE(result.report.size(), 1);
    const QString line = result.report[0].text();
    QVERIFY2(line.contains(QLatin1String("A\\x00M\\x1b[2J")), qPrintable(line));
    for (QChar c : line)
        QVERIFY(c.unicode() >= 0x20);
}

void TestChirpCsv::reportText() {
    QFETCH(int, issue);
    QFETCH(QString, location);
    QFETCH(int, channel);
    QFETCH(QString, text);
    ChirpReportEntry e;
    e.issue = Issue(issue);
    e.line = 12;
    e.location = location;
    e.channel = channel;
    e.message = QStringLiteral("m");
    QCOMPARE(e.text(), text);
}

void TestChirpCsv::chineseReport_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("report"); // the entries' texts, one a line
    const QString h = fullHeader + "\n";
    QTest::newRow("skipped: outside the band")
        << h + chirpLine({{"Frequency", "99.995000"}}) << 0
        << "第 2 行，位置 1：已跳过：99.995000 MHz 不在 100-550 MHz 范围内";
    QTest::newRow("skipped: unreadable location")
        << h + chirpLine({{"Location", "A1"}}) << 0
        << "第 2 行，位置 A1：已跳过：Location “A1”不是数字";
    QTest::newRow("skipped: channel taken")
        << h + chirpLine({{"Location", "7"}}) + "\n" + chirpLine({{"Location", "7"}}) << 0
        << "第 3 行，位置 7：已跳过：信道 7 已被第 2 行占用";
    QTest::newRow("skipped: no channel left")
        << h + chirpLine({}) + "\n" + chirpLine({{"Location", "2"}}) << 128
        << "第 3 行，位置 2：已跳过：没有剩余信道：前面的行已占满至信道 128";
    QTest::newRow("skipped, no location")
        << QStringLiteral("Frequency\n851.0125\n") << 0
        << "第 2 行：已跳过：851.0125 MHz 不在 100-550 MHz 范围内";
    QTest::newRow("changed name") << h + chirpLine({{"Location", "3"}, {"Name", "2m Call"}}) << 0
                                  << "第 2 行，位置 3，信道 3：已更改：别名“2m Call”存为“2MCAL”";
    QTest::newRow("changed name, no location")
        << QStringLiteral("Frequency,Name\n146.52,abc\n") << 5
        << "第 2 行，信道 5：已更改：别名“abc”存为“ABC”";
    QTest::newRow("tone the radio lacks")
        << h + chirpLine({{"Tone", "Tone"}, {"rToneFreq", "69.4"}}) << 0
        << "第 2 行，位置 1，信道 1：已更改：发射亚音“69.4”（rToneFreq）不是对讲机支持的 CTCSS "
           "亚音：无发射亚音";
    QTest::newRow("decode code the radio lacks")
        << h + chirpLine({{"Tone", "Cross"},
                          {"CrossMode", "Tone->DTCS"},
                          {"rToneFreq", "100.0"},
                          {"RxDtcsCode", "024"}})
        << 0
        << "第 2 行，位置 1，信道 1：已更改：接收 DCS 码“024”（RxDtcsCode）不是对讲机支持的 DCS "
           "码：无接收亚音";
    QTest::newRow("encode tone added")
        << h + chirpLine({{"Tone", "Cross"}, {"CrossMode", "->Tone"}, {"cToneFreq", "123.0"}}) << 0
        << "第 2 行，位置 1，信道 1：已更改：有接收亚音 123.0 而无发射亚音：对讲机发射 67.0 Hz";
    QTest::newRow("Rx and Tx snapped")
        << h + chirpLine({{"Frequency", "145.003100"}, {"Duplex", "+"}, {"Offset", "0.600100"}})
        << 0
        << "第 2 行，位置 1，信道 1：已更改：接收频率 145.003100 MHz 不符合信道步进：存为 "
           "145.00500 "
           "MHz\n"
           "第 2 行，位置 1，信道 1：已更改：发射频率 145.603200 MHz 不符合信道步进：存为 "
           "145.60500 "
           "MHz";
    QTest::newRow("power label in the grid's words")
        << h + chirpLine({{"Power", "Turbo"}}) << 0
        << "第 2 行，位置 1，信道 1：已更改：功率“Turbo”不对应任何档位：存为高";
    QTest::newRow("power as a number of watts")
        << h + chirpLine({{"Power", "1"}}) << 0
        << "第 2 行，位置 1，信道 1：已更改：功率“1”按瓦特读取：存为最接近的档位低（0.5 W）";
    QTest::newRow("name of an earlier line")
        << h + chirpLine({{"Location", "1"}, {"Name", "GMRS2"}}) + "\n" +
               chirpLine({{"Location", "2"}, {"Name", "GMRS 22"}})
        << 0 << "第 3 行，位置 2，信道 2：已更改：别名“GMRS 22”存为“GMRS2”，与第 2 行的别名相同";
}

void TestChirpCsv::chineseReport() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, report);
    const ChirpImport result = ParseChirpCsv(text, Chinese, start);
    QVERIFY(result.ok);
    QStringList got;
    for (const ChirpReportEntry& e : result.report)
        got << e.text();
    QCOMPARE(got.join(u'\n'), report);
}

void TestChirpCsv::chineseFileRefusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no header") << QByteArray("# a\r\n") << 1 << "缺少标题行";
    QTest::newRow("no Frequency column") << QByteArray("# x\r\nLocation,Name\r\n1,A\r\n") << 2
                                         << "标题行中没有 Frequency 列：这不是 CHIRP 信道列表";
    QTest::newRow("no channel rows")
        << QByteArray("Location,Frequency\r\n") << 1 << "文件中没有信道";
}

void TestChirpCsv::chineseFileRefusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const ChirpImport result = ParseChirpCsvBytes(bytes, Chinese);
    QVERIFY(!result.ok);
    QCOMPARE(result.error.line, line);
    QCOMPARE(result.error.reasonText(Chinese), reason);
}

void TestChirpCsv::chineseReportHasNoEnglishWords() {
    const QString h = fullHeader + "\n";
    const auto at = [](const char* location, QHash<QString, QString> fields) {
        fields.insert(QStringLiteral("Location"), QString::fromLatin1(location));
        return chirpLine(fields) + "\n";
    };
    const QString byLocation =
        h + at("1", {{"Frequency", "abc"}}) + at("1", {{"Mode", "AM"}}) +
        at("1", {{"Duplex", "off"}}) + at("1", {{"Frequency", "99.995000"}}) +
        at("1", {{"Duplex", "x"}}) + at("1", {{"Duplex", "+"}, {"Offset", "0,6"}}) +
        at("1", {{"Duplex", "-"}, {"Offset", "200.000000"}}) + at("A1", {}) + at("0", {}) +
        at("5", {}) + at("5", {}) + at("10", {{"Name", "2m Call"}}) +
        at("11", {{"Frequency", "145.003100"}, {"Duplex", "+"}, {"Offset", "0.600100"}}) +
        at("12", {{"Tone", "Tone"}, {"rToneFreq", "69.4"}}) +
        at("13", {{"Tone", "TSQL"}, {"cToneFreq", "88.55"}}) +
        at("14", {{"Tone", "DTCS"}, {"DtcsCode", "024"}}) +
        at("15", {{"Tone", "Cross"},
                  {"CrossMode", "DTCS->Tone"},
                  {"DtcsCode", "024"},
                  {"cToneFreq", "69.4"}}) +
        at("16", {{"Tone", "Cross"},
                  {"CrossMode", "Tone->DTCS"},
                  {"rToneFreq", "100.0"},
                  {"RxDtcsCode", "024"}}) +
        at("17", {{"Tone", "TSQL-R"}}) + at("18", {{"Tone", "Cross"}, {"CrossMode", "Tone->X"}}) +
        at("19", {{"Tone", "Cross"}, {"CrossMode", "->Tone"}, {"cToneFreq", "123.0"}}) +
        at("20", {{"Skip", "P"}}) + at("21", {{"Skip", "X"}}) + at("22", {{"Power", "Turbo"}}) +
        at("23", {{"Power", "1"}}) + at("24", {{"Name", "GMRS 21"}}) +
        at("25", {{"Name", "GMRS 22"}});
    QList<ChirpReportEntry> report = ParseChirpCsv(byLocation, Chinese).report;
    report += ParseChirpCsv(h + at("1", {}) + at("2", {}), Chinese, 128).report;
    report += ParseChirpCsv(QStringLiteral("Frequency,Name\n99.9,\n146.52,abc\n"), Chinese).report;
    QCOMPARE(issueNames(report),
             QStringLiteral("Unreadable,Mode,TransmitOff,OutOfBand,Unreadable,Unreadable,"
                            "TxOutOfBand,Unreadable,Location,Location,Name,Snapped,Snapped,Tone,"
                            "Tone,Tone,Tone,Tone,Tone,Tone,Tone,EncodeAdded,Scan,Scan,Power,"
                            "Power,Name,Name,Location,OutOfBand,Name"));

    // What the Chinese keeps in Latin letters: the file's own words and the radio's units.
    QSet<QString> kept;
    for (const QString& column : ChirpCsvHeader())
        kept << column;
    for (const char* word :
         {"MHz", "Hz", "W", "CTCSS", "DCS", "FM", "NFM", "CHIRP", "split", "off"})
        kept << QString::fromLatin1(word);
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    for (const ChirpReportEntry& e : report) {
        QSet<QString> allowed = kept;
        for (const QString& value : {e.found, e.stored, e.location})
            for (const QRegularExpressionMatch& m : latinWord.globalMatch(value))
                allowed << m.captured();
        QVERIFY2(e.message.contains(han), qPrintable(e.text()));
        for (const QRegularExpressionMatch& m : latinWord.globalMatch(e.text()))
            QVERIFY2(allowed.contains(m.captured()), qPrintable(m.captured() + ": " + e.text()));
    }
}

QTEST_GUILESS_MAIN(TestChirpCsv)
#include "tst_chirpcsv.moc"
