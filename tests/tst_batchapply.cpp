#include "batch/batchapply.h"
#include "batch/uniformrandom.h"
#include "channels/channelmodel.h"
#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/radioimage.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QUndoStack>
#include <QtTest>

using namespace kvm2;

namespace {

// The window's values when it opens, in English, for the channels first to last.
BatchParameters Defaults(int first, int last, int language = English) {
    using namespace ChannelWords;
    BatchParameters p;
    p.first = first;
    p.last = last;
    p.rxStartText = QStringLiteral("100.00000");
    p.txStartText = QStringLiteral("100.00000");
    p.tones = ToneTable(language);
    p.power = power(2, language);
    p.wide = wide(true, language);
    p.scanAdd = yesNo(true, language);
    p.beatShift = beatShift(0, language);
    p.bcl = yesNo(false, language);
    p.vox = yesNo(false, language);
    p.option = option(0, language);
    return p;
}

QStringList Column(const ChannelTableModel& grid, int column, int first, int last) {
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << grid.text(n, column);
    return texts;
}

QStringList Tones(std::initializer_list<int> indices) {
    QStringList texts;
    for (int i : indices)
        texts << ToneText(i, English);
    return texts;
}

// The first draws of a generator that has never been used, as tone list positions.
QList<int> FirstDrawnTones(int count) {
    UniformRandom fresh;
    QList<int> tones;
    for (int i = 0; i < count; ++i)
        tones << int(double(fresh.next()) * 261);
    return tones;
}

QByteArray Record(const RadioImage& image, int channel) {
    const int base = ChannelAddress(channel);
    return QByteArray(reinterpret_cast<const char*>(image.data()) + base, ChannelRecordSize);
}

ChannelTexts Programmed(const QString& rx, const QString& name) {
    ChannelTexts t;
    t[ColRx] = t[ColTx] = rx;
    t[ColDec] = t[ColEnc] = ToneText(Tone::FirstCtcss, English);
    t[ColPower] = ChannelWords::power(0, English);
    t[ColWide] = ChannelWords::wide(false, English);
    t[ColScan] = ChannelWords::yesNo(false, English);
    t[ColBeatShift] = ChannelWords::beatShift(2, English);
    t[ColBcl] = t[ColVox] = ChannelWords::onOff(true, English);
    t[ColOption] = ChannelWords::option(2, English);
    t[ColName] = name;
    return t;
}

} // namespace

Q_DECLARE_METATYPE(BatchTxMode)
Q_DECLARE_METATYPE(BatchEncodeMode)

class TstBatchApply : public QObject {
    Q_OBJECT

private slots:
    void init();

    void generatorStartsTheSameEveryTime();

    void rxSequence_data();
    void rxSequence();
    void txModes_data();
    void txModes();
    void toneStepping_data();
    void toneStepping();
    void lastFourTonesOnlyStart();
    void randomTones_data();
    void randomTones();
    void secondApplyDrawsOnFromTheSameGenerator();
    void optionsBecomeGridWords_data();
    void optionsBecomeGridWords();
    void rowsOutsideTheRangeUntouched();
    void applyThenCommitGivesImageBytes_data();
    void applyThenCommitGivesImageBytes();
    void applyIsOneUndoStep();

private:
    AppState state;
    std::unique_ptr<ChannelTableModel> grid;
};

void TstBatchApply::init() {
    state = AppState();
    grid = std::make_unique<ChannelTableModel>();
}

void TstBatchApply::generatorStartsTheSameEveryTime() {
    // The states of the 24-bit generator from its fixed start, x1 .. x6.
    const quint32 states[] = {11837123, 8949370, 9722709, 4858052, 5065847, 12997982};
    UniformRandom a;
    UniformRandom b;
    for (quint32 x : states) {
        const float expected = float(x) / float(1 << 24);
        QCOMPARE(a.next(), expected);
        QCOMPARE(b.next(), expected);
    }
    QCOMPARE(&ProgramRandom(), &ProgramRandom());
    QCOMPARE(FirstDrawnTones(4), (QList<int>{184, 139, 151, 75}));
}

void TstBatchApply::rxSequence_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<double>("stepKHz");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<int>("column"); // the grid's current column
    QTest::addColumn<QStringList>("rx");

    QTest::newRow("145 up 12.5") << "145" << 12.5 << true << int(ColRx)
                                 << QStringList{"145.00000", "145.01250", "145.02500", "145.03750"};
    QTest::newRow("step 0 repeats the start")
        << "145" << 0.0 << true << int(ColRx) << QStringList{"145.00000", "145.00000", "145.00000"};
    QTest::newRow("549.9 up 100: the limit stays, past it wraps to the lower limit")
        << "549.9" << 100.0 << true << int(ColRx)
        << QStringList{"549.90000", "550.00000", "100.00000", "100.10000"};
    QTest::newRow("100.1 down 100: wraps to the upper limit")
        << "100.1" << 100.0 << false << int(ColRx)
        << QStringList{"100.10000", "100.00000", "550.00000"};
    QTest::newRow("6.25 kHz steps keep the 6.25 raster")
        << "145" << 6.25 << true << int(ColRx)
        << QStringList{"145.00000", "145.00625", "145.01250", "145.01875"};
    QTest::newRow("the start is written as typed, later channels snap")
        << "145.0031" << 0.0 << true << int(ColRx)
        << QStringList{"145.00310", "145.00500", "145.00500"};
    QTest::newRow("name column: seven-digit texts, unsnapped")
        << "145" << 6.25 << true << int(ColName)
        << QStringList{"145.00000", "145.00630", "145.01260", "145.01890", "145.02520"};
    QTest::newRow("option column: unsnapped too")
        << "145" << 6.25 << true << int(ColOption)
        << QStringList{"145.00000", "145.00630", "145.01260"};
}

void TstBatchApply::rxSequence() {
    QFETCH(QString, start);
    QFETCH(double, stepKHz);
    QFETCH(bool, ascending);
    QFETCH(int, column);
    QFETCH(QStringList, rx);
    state.currentCol = quint8(column);
    BatchParameters p = Defaults(1, int(rx.size()));
    p.rxStartText = start;
    p.rxStepKHz = stepKHz;
    p.rxAscending = ascending;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    QCOMPARE(Column(*grid, ColRx, 1, int(rx.size())), rx);
    // Transmit Default: the same texts.
    QCOMPARE(Column(*grid, ColTx, 1, int(rx.size())), rx);
    QCOMPARE(grid->text(int(rx.size()) + 1, ColRx), QString());
}

void TstBatchApply::txModes_data() {
    QTest::addColumn<QString>("rxStart");
    QTest::addColumn<double>("rxStepKHz");
    QTest::addColumn<BatchTxMode>("mode");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QString>("txStart");
    QTest::addColumn<double>("txStepKHz");
    QTest::addColumn<bool>("txAscending");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("rowRx"); // Rx of the current row, 20
    QTest::addColumn<QStringList>("tx");

    QTest::newRow("default: tx is rx")
        << "145" << 12.5 << BatchTxMode::Default << 5.0 << true << "150" << 5.0 << true
        << int(ColRx) << "" << QStringList{"145.00000", "145.01250", "145.02500"};
    QTest::newRow("offset minus 5")
        << "145" << 12.5 << BatchTxMode::Offset << 5.0 << false << "150" << 0.0 << true
        << int(ColRx) << "" << QStringList{"140.00000", "140.01250", "140.02500"};
    QTest::newRow("offset minus below the band gives 550")
        << "104" << 1000.0 << BatchTxMode::Offset << 5.0 << false << "150" << 0.0 << true
        << int(ColRx) << "" << QStringList{"550.00000", "100.00000", "101.00000"};
    QTest::newRow("offset plus above the band gives 100")
        << "544" << 1000.0 << BatchTxMode::Offset << 5.0 << true << "150" << 0.0 << true
        << int(ColRx) << "" << QStringList{"549.00000", "550.00000", "100.00000"};
    QTest::newRow("offset of the first channel is snapped")
        << "145" << 0.0 << BatchTxMode::Offset << 0.6031 << false << "150" << 0.0 << true
        << int(ColRx) << "" << QStringList{"144.39500", "144.39500"};
    QTest::newRow("own start, step 0")
        << "145" << 12.5 << BatchTxMode::OwnStart << 5.0 << true << "150" << 0.0 << true
        << int(ColRx) << "" << QStringList{"150.00000", "150.00000", "150.00000"};
    QTest::newRow("own start descending 25")
        << "145" << 12.5 << BatchTxMode::OwnStart << 5.0 << true << "440" << 25.0 << false
        << int(ColRx) << "" << QStringList{"440.00000", "439.97500", "439.95000"};
    QTest::newRow("own start as typed, then snapped")
        << "145" << 0.0 << BatchTxMode::OwnStart << 0.0 << true << "150.0031" << 0.0 << true
        << int(ColRx) << "" << QStringList{"150.00310", "150.00500", "150.00500"};
    QTest::newRow("own start wraps above the band")
        << "145" << 0.0 << BatchTxMode::OwnStart << 0.0 << true << "549" << 1000.0 << true
        << int(ColRx) << "" << QStringList{"549.00000", "550.00000", "100.00000"};
    // In the Tx column the current row's Rx raster decides: 6.25 kHz for 446.00625.
    QTest::newRow("tx column, current row on the 6.25 raster")
        << "145" << 0.0 << BatchTxMode::OwnStart << 0.0 << true << "145" << 5.0 << true
        << int(ColTx) << "446.00625" << QStringList{"145.00000", "145.00625", "145.01250"};
    QTest::newRow("tx column, current row on the 5 raster")
        << "145" << 0.0 << BatchTxMode::OwnStart << 0.0 << true << "145" << 6.25 << true
        << int(ColTx) << "446.00000" << QStringList{"145.00000", "145.00500", "145.01000"};
}

void TstBatchApply::txModes() {
    QFETCH(QString, rxStart);
    QFETCH(double, rxStepKHz);
    QFETCH(BatchTxMode, mode);
    QFETCH(double, offset);
    QFETCH(bool, plus);
    QFETCH(QString, txStart);
    QFETCH(double, txStepKHz);
    QFETCH(bool, txAscending);
    QFETCH(int, column);
    QFETCH(QString, rowRx);
    QFETCH(QStringList, tx);
    state.currentCol = quint8(column);
    state.currentRow = 20;
    grid->setText(20, ColRx, rowRx);
    BatchParameters p = Defaults(1, int(tx.size()));
    p.rxStartText = rxStart;
    p.rxStepKHz = rxStepKHz;
    p.txMode = mode;
    p.offsetMHz = offset;
    p.offsetPlus = plus;
    p.txStartText = txStart;
    p.txStepKHz = txStepKHz;
    p.txAscending = txAscending;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    QCOMPARE(Column(*grid, ColTx, 1, int(tx.size())), tx);
}

void TstBatchApply::toneStepping_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("tones");

    QTest::newRow("67.0 up 2") << 1 << 2 << true << QStringList{"67.0", "71.9", "77.0"};
    QTest::newRow("259 up 3 wraps to None, not past it") << 259 << 3 << true << Tones({259, 0, 3});
    QTest::newRow("2 down 5 wraps to 260") << 2 << 5 << false << Tones({2, 260, 255});
    QTest::newRow("interval 0 keeps the start") << 17 << 0 << true << Tones({17, 17, 17});
    QTest::newRow("260 up 1 wraps to None") << 260 << 1 << true << Tones({260, 0, 1});
    QTest::newRow("None down 1 wraps to 260") << 0 << 1 << false << Tones({0, 260, 259});
    QTest::newRow("start 262 ascending") << 262 << 1 << true << Tones({262, 0, 1});
    QTest::newRow("start 264, interval 0") << 264 << 0 << true << Tones({264, 0, 0});
    QTest::newRow("start 263 down 1 is above 260 too") << 263 << 1 << false << Tones({263, 0, 260});
    QTest::newRow("start 261 down 3 steps within") << 261 << 3 << false << Tones({261, 258, 255});
}

// Decode stepping, and encode stepping by the same rule, independent of decode.
void TstBatchApply::toneStepping() {
    QFETCH(int, start);
    QFETCH(int, interval);
    QFETCH(bool, ascending);
    QFETCH(QStringList, tones);
    const int last = int(tones.size());
    BatchParameters p = Defaults(1, last);
    p.decodeIndex = start;
    p.decodeInterval = interval;
    p.decodeAscending = ascending;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    QCOMPARE(Column(*grid, ColDec, 1, last), tones);
    QCOMPARE(Column(*grid, ColEnc, 1, last), tones); // encode Default

    BatchParameters own = Defaults(1, last);
    own.decodeIndex = 5;
    own.decodeInterval = 1;
    own.encodeMode = BatchEncodeMode::OwnStart;
    own.encodeIndex = start;
    own.encodeInterval = interval;
    own.encodeAscending = ascending;
    ApplyBatch(own, state, *grid, random);
    QCOMPARE(Column(*grid, ColEnc, 1, last), tones);
    QCOMPARE(Column(*grid, ColDec, 1, last), Tones({5, 6, 7}).mid(0, last));
}

void TstBatchApply::lastFourTonesOnlyStart() {
    const QStringList lastFour = {"D732I", "D734I", "D743I", "D754I"};
    QCOMPARE(ToneTable(English).mid(260), QStringList{"D731I"} + lastFour);
    // However long the range and whatever the interval, neither stepping nor drawing reaches
    // them.
    for (int interval = 0; interval <= 20; ++interval) {
        for (bool ascending : {true, false}) {
            BatchParameters p = Defaults(1, ChannelCount);
            p.decodeIndex = 264;
            p.decodeInterval = interval;
            p.decodeAscending = ascending;
            p.encodeMode = BatchEncodeMode::OwnStart;
            p.encodeRandom = true;
            UniformRandom random;
            ApplyBatch(p, state, *grid, random);
            QCOMPARE(grid->text(1, ColDec), QStringLiteral("D754I"));
            for (int n = 2; n <= ChannelCount; ++n) {
                QVERIFY2(!lastFour.contains(grid->text(n, ColDec)),
                         qPrintable(QStringLiteral("decode %1, interval %2").arg(n).arg(interval)));
                QVERIFY(!lastFour.contains(grid->text(n, ColEnc)));
            }
        }
    }
}

void TstBatchApply::randomTones_data() {
    QTest::addColumn<bool>("decodeRandom");
    QTest::addColumn<BatchEncodeMode>("encodeMode");
    QTest::addColumn<bool>("encodeRandom");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<int>>("decode");
    QTest::addColumn<QList<int>>("encode");
    QTest::addColumn<int>("draws");

    const QList<int> r = FirstDrawnTones(8);
    QTest::newRow("decode random, encode Default copies every draw")
        << true << BatchEncodeMode::Default << false << 4 << r.mid(0, 4) << r.mid(0, 4) << 4;
    QTest::newRow("both random: decode draws first in each channel")
        << true << BatchEncodeMode::OwnStart << true << 4 << QList<int>{r[0], r[2], r[4], r[6]}
        << QList<int>{r[1], r[3], r[5], r[7]} << 8;
    QTest::newRow("encode random only") << false << BatchEncodeMode::OwnStart << true << 3
                                        << QList<int>{5, 6, 7} << r.mid(0, 3) << 3;
    QTest::newRow("one channel still draws")
        << true << BatchEncodeMode::Default << false << 1 << r.mid(0, 1) << r.mid(0, 1) << 1;
    QTest::newRow("random ignores a start among the last four")
        << true << BatchEncodeMode::OwnStart << false << 2 << r.mid(0, 2) << QList<int>{262, 0}
        << 2;
}

void TstBatchApply::randomTones() {
    QFETCH(bool, decodeRandom);
    QFETCH(BatchEncodeMode, encodeMode);
    QFETCH(bool, encodeRandom);
    QFETCH(int, channels);
    QFETCH(QList<int>, decode);
    QFETCH(QList<int>, encode);
    QFETCH(int, draws);
    BatchParameters p = Defaults(1, channels);
    p.decodeRandom = decodeRandom;
    p.decodeIndex = decodeRandom ? 262 : 5;
    p.decodeInterval = 1;
    p.encodeMode = encodeMode;
    p.encodeRandom = encodeRandom;
    p.encodeIndex = 262;
    p.encodeInterval = 1;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    for (int n = 1; n <= channels; ++n) {
        QCOMPARE(grid->text(n, ColDec), ToneText(decode[n - 1], English));
        QCOMPARE(grid->text(n, ColEnc), ToneText(encode[n - 1], English));
    }
    // Exactly the draws the rows show were taken.
    UniformRandom reference;
    for (int i = 0; i < draws; ++i)
        reference.next();
    QCOMPARE(random.next(), reference.next());
}

void TstBatchApply::secondApplyDrawsOnFromTheSameGenerator() {
    BatchParameters p = Defaults(1, 8);
    p.decodeRandom = true;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    const QStringList first = Column(*grid, ColDec, 1, 8);
    ApplyBatch(p, state, *grid, random);
    const QStringList second = Column(*grid, ColDec, 1, 8);
    QVERIFY(first != second);
    const QList<int> r = FirstDrawnTones(16);
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(first[n - 1], ToneText(r[n - 1], English));
        QCOMPARE(second[n - 1], ToneText(r[n + 7], English));
    }
}

void TstBatchApply::optionsBecomeGridWords_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("bclYes");
    QTest::addColumn<bool>("voxYes");
    QTest::newRow("BCL yes, VOX no") << int(English) << true << false;
    QTest::newRow("BCL no, VOX yes") << int(English) << false << true;
    QTest::newRow("both yes") << int(English) << true << true;
    QTest::newRow("both no") << int(English) << false << false;
    QTest::newRow("chinese, both yes") << int(Chinese) << true << true;
    QTest::newRow("chinese, both no") << int(Chinese) << false << false;
}

void TstBatchApply::optionsBecomeGridWords() {
    QFETCH(int, language);
    QFETCH(bool, bclYes);
    QFETCH(bool, voxYes);
    using namespace ChannelWords;
    state.languageIndex = quint8(language);
    BatchParameters p = Defaults(3, 4, language);
    p.power = power(0, language);
    p.wide = wide(false, language);
    p.scanAdd = yesNo(false, language);
    p.beatShift = beatShift(2, language);
    p.bcl = yesNo(bclYes, language);
    p.vox = yesNo(voxYes, language);
    p.option = option(1, language);
    p.name = QStringLiteral("AB-1X");
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);
    for (int n = 3; n <= 4; ++n) {
        QCOMPARE(grid->text(n, ColPower), power(0, language));
        QCOMPARE(grid->text(n, ColWide), wide(false, language));
        QCOMPARE(grid->text(n, ColScan), yesNo(false, language));
        QCOMPARE(grid->text(n, ColBeatShift), beatShift(2, language));
        QCOMPARE(grid->text(n, ColBcl), onOff(bclYes, language));
        QCOMPARE(grid->text(n, ColVox), onOff(voxYes, language));
        QCOMPARE(grid->text(n, ColOption), option(1, language));
        QCOMPARE(grid->text(n, ColName), QStringLiteral("AB-1X"));
        QCOMPARE(grid->text(n, ColDec), ToneText(Tone::None, language));
    }
    RadioImage image;
    InitImage(image);
    grid->commit(image, language);
    const ChannelRecord stored = DecodeChannel(image, 3);
    QCOMPARE(stored.bclOn, bclYes);
    QCOMPARE(stored.voxOn, voxYes);
    QCOMPARE(stored.txPower, 0);
    QVERIFY(!stored.wide);
    QVERIFY(!stored.scanAdd);
    QCOMPARE(stored.beatShift, 2);
    QCOMPARE(stored.option, 1);
}

void TstBatchApply::rowsOutsideTheRangeUntouched() {
    for (int n = 1; n <= 10; ++n)
        grid->setTexts(n, Programmed(FormatFrequency(44000000 + 2500 * n), QStringLiteral("OLD")));
    std::vector<ChannelTexts> before;
    for (int n = 1; n <= ChannelCount; ++n)
        before.push_back(grid->texts(n));

    BatchParameters p = Defaults(4, 6);
    p.rxStartText = QStringLiteral("145");
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);

    for (int n = 1; n <= ChannelCount; ++n) {
        if (n >= 4 && n <= 6)
            continue;
        for (int c = 0; c < GridColumnCount; ++c)
            QCOMPARE(grid->text(n, c), before[std::size_t(n - 1)][std::size_t(c)]);
    }
    // Inside the range every previous value is gone, the name too.
    for (int n = 4; n <= 6; ++n) {
        const ChannelTexts& t = grid->texts(n);
        QCOMPARE(t[ColChannel], QString::number(n));
        QCOMPARE(t[ColRx], QStringLiteral("145.00000"));
        QCOMPARE(t[ColDec], QStringLiteral("None"));
        QCOMPARE(t[ColPower], QStringLiteral("High"));
        QCOMPARE(t[ColWide], QStringLiteral("Wide"));
        QCOMPARE(t[ColScan], QStringLiteral("Yes"));
        QCOMPARE(t[ColBeatShift], QStringLiteral("Off"));
        QCOMPARE(t[ColBcl], QStringLiteral("Off"));
        QCOMPARE(t[ColVox], QStringLiteral("Off"));
        QCOMPARE(t[ColOption], QStringLiteral("Off"));
        QCOMPARE(t[ColName], QString());
    }
}

void TstBatchApply::applyThenCommitGivesImageBytes_data() {
    QTest::addColumn<QString>("rx");
    QTest::addColumn<BatchTxMode>("txMode");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("decode");
    QTest::addColumn<BatchEncodeMode>("encodeMode");
    QTest::addColumn<int>("encode");
    QTest::addColumn<bool>("changedOptions");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("simplex with the opening options")
        << "145.125" << BatchTxMode::Default << 0.0 << 0 << BatchEncodeMode::Default << 0 << false
        << "" << QByteArray("05 ab e5 00 0a e0 00 00 fe 6e ff ff ff ff");
    QTest::newRow("offset minus, CTCSS decode, DCS encode, every option changed")
        << "145.5" << BatchTxMode::Offset << 0.6 << 1 << BatchEncodeMode::OwnStart << 51 << true
        << "AB-1" << QByteArray("05 af 00 00 06 a0 00 00 4c 6d 2c c2 81 fc");
    QTest::newRow("6.25 kHz raster, inverted DCS copied to encode")
        << "446.00625" << BatchTxMode::Default << 0.0 << 260 << BatchEncodeMode::Default << 0
        << false << "" << QByteArray("11 6c e1 00 0a e0 d1 d1 fe 4b ff ff ff ff");
}

void TstBatchApply::applyThenCommitGivesImageBytes() {
    QFETCH(QString, rx);
    QFETCH(BatchTxMode, txMode);
    QFETCH(double, offset);
    QFETCH(int, decode);
    QFETCH(BatchEncodeMode, encodeMode);
    QFETCH(int, encode);
    QFETCH(bool, changedOptions);
    QFETCH(QString, name);
    QFETCH(QByteArray, record);
    using namespace ChannelWords;
    BatchParameters p = Defaults(7, 7);
    p.rxStartText = rx;
    p.txMode = txMode;
    p.offsetMHz = offset;
    p.offsetPlus = false;
    p.decodeIndex = decode;
    p.encodeMode = encodeMode;
    p.encodeIndex = encode;
    if (changedOptions) {
        p.power = power(0, English);
        p.wide = wide(false, English);
        p.scanAdd = yesNo(false, English);
        p.beatShift = beatShift(1, English);
        p.bcl = yesNo(true, English);
        p.vox = yesNo(true, English);
        p.option = option(1, English);
    }
    p.name = name;
    UniformRandom random;
    ApplyBatch(p, state, *grid, random);

    RadioImage image;
    InitImage(image);
    const RadioImage fresh = image;
    grid->commit(image, English);
    QCOMPARE(Record(image, 7).toHex(' '), record);
    for (int n = 1; n <= ChannelCount; ++n)
        if (n != 7)
            QCOMPARE(Record(image, n), Record(fresh, n));
}

void TstBatchApply::applyIsOneUndoStep() {
    grid->setTexts(3, Programmed(QStringLiteral("145.00000"), QStringLiteral("KEEP")));
    QList<ChannelTexts> before;
    for (int n = 1; n <= 6; ++n)
        before << grid->texts(n);
    UniformRandom random;
    ApplyBatch(Defaults(2, 5), state, *grid, random);
    QCOMPARE(grid->undoStack()->count(), 1);
    QCOMPARE(grid->undoCaption(English), QStringLiteral("&Undo Batch Edit of Channels 2-5"));
    const QStringList applied = Column(*grid, ColRx, 2, 5);

    grid->undoStack()->undo();
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(grid->texts(n), before[n - 1]);
    grid->undoStack()->redo();
    QCOMPARE(Column(*grid, ColRx, 2, 5), applied);
}

QTEST_GUILESS_MAIN(TstBatchApply)
#include "tst_batchapply.moc"
