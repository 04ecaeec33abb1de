#include "clirun.h"
#include "cloneexpect.h"
#include "radiosettings.h"
#include "randomchannels.h"
#include "simradio.h"

#include "comm/portslots.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "settings/optionalfeatures.h"
#include "storage/datafile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

constexpr int Slot = 6;

// The words of the difference lines, as kvm2-cli diff --help lists them.
const QStringList FieldWords = {"channel", "rx",         "tx",  "dec", "enc",    "power", "wn",
                                "scan",    "beat-shift", "bcl", "vox", "option", "name"};
const QStringList FeatureWords = {
    "sq-level",  "battery-save", "tot",       "scan-mode",       "beep",       "roger-tone", "apo",
    "work-mode", "vox-gain",     "vox-delay", "channel-display", "vox-inhibit"};

QString Word(const QString& value) {
    if (!value.isEmpty() && !value.contains(u' ') && !value.contains(u'"'))
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// What diff should print, worked out from the decoded channels' texts and the features'
// selections.
QStringList ExpectedLines(const RadioImage& a, const RadioImage& b, int language) {
    QStringList lines;
    const auto line = [&lines](const QString& where, const QString& what, const QString& x,
                               const QString& y) {
        lines.append(QStringList{where, what, Word(x), Word(y)}.join(u' '));
    };
    const auto presence = [language](const ChannelRecord& record) {
        return LoadText(record.empty ? TextId::ChannelEmpty : TextId::ChannelProgrammed, language);
    };
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelRecord x = DecodeChannel(a, n);
        const ChannelRecord y = DecodeChannel(b, n);
        if (x.empty != y.empty) {
            line(QString::number(n), FieldWords[ColChannel], presence(x), presence(y));
            continue;
        }
        const ChannelTexts tx = ChannelRecordToTexts(x, language);
        const ChannelTexts ty = ChannelRecordToTexts(y, language);
        for (int c = ColRx; c < GridColumnCount; ++c)
            if (tx[c] != ty[c])
                line(QString::number(n), FieldWords[c], tx[c], ty[c]);
    }
    const FeatureSelections fx = ReadFeatureSelections(a);
    const FeatureSelections fy = ReadFeatureSelections(b);
    for (int f = 0; f < FeatureCount; ++f)
        if (fx[f] != fy[f])
            line(QStringLiteral("features"), FeatureWords[f], FeatureEntries(f, language)[fx[f]],
                 FeatureEntries(f, language)[fy[f]]);
    return lines;
}

// A copy of the image with some channels replaced, erased or with a bit flipped, some
// settings bytes changed, and bytes the radio never gets from a write scrambled.
RadioImage Changed(const RadioImage& image, std::uint64_t seed) {
    SeededRandom random(seed);
    const RadioImage other = test::RandomImage(std::uint64_t{seed + 1000});
    RadioImage changed = image;
    for (int k = 0; k < 24; ++k) {
        const int address = ChannelAddress(1 + random.below(ChannelCount));
        switch (random.below(3)) {
        case 0:
            for (int i = 0; i < ChannelRecordSize; ++i)
                changed.set(address + i, other.at(address + i));
            break;
        case 1:
            changed.set(address, RadioImage::Erased);
            break;
        default: {
            const int i = random.below(ChannelRecordSize);
            changed.set(address + i, changed.at(address + i) ^ (1 << random.below(8)));
        }
        }
    }
    for (const int address : {0xE91, 0xE95, 0xE98, 0xE99, 0xE9A, 0xE9B})
        if (random.below(2) == 0)
            changed.set(address, random.byte());
    for (int address = ImageAddress::FeatureMirrorRow; address < 0xED0; ++address)
        changed.set(address, random.byte());
    return changed;
}

QStringList Lines(const QByteArray& out) {
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestCliDiff : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sameConfigurationPrintsNothing();
    void agreesWithTheDecodedChannels_data();
    void agreesWithTheDecodedChannels();
    void fileThatCannotBeRead_data();
    void fileThatCannotBeRead();
    void usageErrors_data();
    void usageErrors();
    void againstTheRadio();
    void againstTheSameRadio();
    void radioThatDoesNotAnswer();

private:
    CliRun run(const QStringList& args) const { return RunCli(dir_->path(), args, 120000); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString file(const QString& name, const RadioImage& image) const;
    QStringList backups() const;
    bool startRadio(SimRadio& sim, const RadioImage& memory, const QStringList& options);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCliDiff::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(SetBackupFolder(path(QStringLiteral("backups"))));
}

void TestCliDiff::cleanup() {
    SetPortPin(Slot, QString());
    SetBackupFolder(QString());
}

QString TestCliDiff::file(const QString& name, const RadioImage& image) const {
    const QString path = dir_->filePath(name);
    if (!SaveImageFile(path, image))
        qFatal("cannot write %s", qPrintable(path));
    return name;
}

QStringList TestCliDiff::backups() const {
    return QDir(path(QStringLiteral("backups"))).entryList(QDir::Files);
}

bool TestCliDiff::startRadio(SimRadio& sim, const RadioImage& memory, const QStringList& options) {
    return sim.start(QStringList{QStringLiteral("--image"), path(file("radio.dat", memory))} +
                     options) &&
           SetPortPin(Slot, sim.device());
}

void TestCliDiff::sameConfigurationPrintsNothing() {
    const RadioImage image = test::RandomImage(std::uint64_t{3});
    for (const QStringList& files : {QStringList{file("a.dat", image), "a.dat"},
                                     QStringList{"a.dat", file("copy.dat", image)}}) {
        const CliRun result = run(QStringList{"diff"} + files);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.isEmpty());
    }
}

void TestCliDiff::agreesWithTheDecodedChannels_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("language");
    for (const quint64 seed : {1, 2, 3, 4, 5, 8, 12, 16})
        QTest::addRow("seed %llu", seed) << seed << int(English);
    QTest::newRow("seed 9 in Chinese") << quint64(9) << int(Chinese);
    QTest::newRow("seed 20 in Chinese") << quint64(20) << int(Chinese);
}

void TestCliDiff::agreesWithTheDecodedChannels() {
    QFETCH(quint64, seed);
    QFETCH(int, language);
    const RadioImage a = test::RandomImage(std::uint64_t{seed});
    const RadioImage b = Changed(a, seed);
    const QStringList expected = ExpectedLines(a, b, language);
    QVERIFY(!expected.isEmpty());

    QStringList args{"diff", file("a.dat", a), file("b.dat", b)};
    if (language == Chinese)
        args << "--lang"
             << "zh";
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 4);
    QVERIFY(result.err.isEmpty());
    QCOMPARE(Lines(result.out), expected);
}

void TestCliDiff::fileThatCannotBeRead_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("named");
    QTest::newRow("first missing") << QStringList{"gone.dat", "b.dat"} << "gone.dat";
    QTest::newRow("second missing") << QStringList{"b.dat", "gone.dat"} << "gone.dat";
    QTest::newRow("not a data file") << QStringList{"b.dat", "notes.txt"} << "notes.txt";
    QTest::newRow("empty file") << QStringList{"empty.dat", "b.dat"} << "empty.dat";
}

void TestCliDiff::fileThatCannotBeRead() {
    QFETCH(QStringList, files);
    QFETCH(QString, named);
    file("b.dat", test::RandomImage(std::uint64_t{5}));
    QFile notes(path(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    QVERIFY(notes.write("146.520 calling\n") > 0);
    notes.close();
    QFile empty(path(QStringLiteral("empty.dat")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    const CliRun result = run(QStringList{"diff"} + files);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith("kvm2-cli: " + named.toUtf8() + ": "), result.err.constData());
}

void TestCliDiff::usageErrors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("no file") << QStringList{"diff"} << QByteArray("diff takes 1 file names, not 0");
    QTest::newRow("one file") << QStringList{"diff", "a.dat"}
                              << QByteArray("diff takes two data files, or one and --port");
    QTest::newRow("three files") << QStringList{"diff", "a.dat", "a.dat", "a.dat"}
                                 << QByteArray("diff takes 2 file names, not 3");
    QTest::newRow("two files and a port") << QStringList{"diff", "a.dat", "a.dat", "--port", "1"}
                                          << QByteArray("with --port, diff takes one data file");
    QTest::newRow("retries without a port")
        << QStringList{"diff", "a.dat", "a.dat", "--retries", "1"}
        << QByteArray("--retries and --log go with --port");
    QTest::newRow("unknown language") << QStringList{"diff", "a.dat", "a.dat", "--lang", "de"}
                                      << QByteArray("--lang takes en or zh, not \"de\"");
    QTest::newRow("unknown option") << QStringList{"diff", "a.dat", "a.dat", "--quiet"}
                                    << QByteArray("unknown option \"--quiet\"");
}

void TestCliDiff::usageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, error);
    file("a.dat", test::RandomImage(std::uint64_t{6}));
    const CliRun result = run(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.startsWith("kvm2-cli: " + error + "\n\nUsage: kvm2-cli diff "),
             result.err.constData());
}

// At the radio's own pace, through a pinned port slot: the lines are those of the data file
// the radio would give on a read, and nothing is saved.
void TestCliDiff::againstTheRadio() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioImage a = test::RandomImage(std::uint64_t{30});
    const RadioImage memory = Changed(a, 30);
    SimRadio sim;
    QVERIFY(startRadio(sim, memory, {}));
    RadioImage read;
    InitImage(read);
    read = ExpectedRead(read, memory);

    const CliRun result = run({"diff", file("a.dat", a), "--port", QString::number(Slot)});
    QCOMPARE(result.exitCode, 4);
    QCOMPARE(Lines(result.out), ExpectedLines(a, read, English));
    QVERIFY2(result.err.contains("reading: 100%\n"), result.err.constData());
    QVERIFY(backups().isEmpty());
    QCOMPARE(QDir(dir_->path()).entryList({"*.dat"}, QDir::Files),
             QStringList({"a.dat", "radio.dat"}));
}

void TestCliDiff::againstTheSameRadio() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    const RadioImage a = test::RandomImage(std::uint64_t{31});
    SimRadio sim;
    QVERIFY(startRadio(sim, a, {"--fast"}));
    const CliRun result = run({"diff", file("a.dat", a), "--port", "COM" + QString::number(Slot)});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.isEmpty());
}

void TestCliDiff::radioThatDoesNotAnswer() {
    KVM2_SKIP_WITHOUT_SIMULATOR();
    SimRadio sim;
    QVERIFY(startRadio(sim, test::RandomImage(std::uint64_t{32}),
                       {"--fast", "--fault-frame", "40", "--fault", "no-answer"}));
    const CliRun result = run({"diff", file("a.dat", test::RandomImage(std::uint64_t{33})),
                               "--port", QString::number(Slot), "--retries", "0"});
    QCOMPARE(result.exitCode, 3);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains("step 40 failed: no answer to the read of channel 40"),
             result.err.constData());
}

QTEST_MAIN(TestCliDiff)
#include "tst_cli_diff.moc"
