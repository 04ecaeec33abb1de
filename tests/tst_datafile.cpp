#include "englishwords.h"

#include "core/radioimage.h"
#include "core/texts.h"
#include "storage/compressor.h"
#include "storage/datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#endif

using namespace kvm2;

Q_DECLARE_METATYPE(kvm2::RadioImage)
Q_DECLARE_METATYPE(kvm2::LoadStatus)

namespace {

RadioImage freshImage() {
    RadioImage image;
    InitImage(image);
    return image;
}

// A fresh image with a few programmed bytes, so that it differs from every default image.
RadioImage editedImage() {
    RadioImage image = freshImage();
    image.set(0x000, 0x25);
    image.set(0x3D2, 0x04);
    image.set(0xFFF, 0x00);
    return image;
}

RadioImage randomImage(quint32 seed) {
    QRandomGenerator generator(seed);
    RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        image.set(a, std::uint8_t(generator.bounded(256)));
    return image;
}

// Every value 16 times and never next to itself: removing any value costs more than it saves.
RadioImage scatteredImage() {
    RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        image.set(a, std::uint8_t(a * 167));
    return image;
}

QByteArray fileOf(const RadioImage& image) {
    QByteArray bytes;
    if (!EncodeDataFile(image, bytes))
        qFatal("test image cannot be encoded");
    return bytes;
}

QByteArray compressed(QByteArray bytes) {
    if (!CompressData(bytes))
        qFatal("test bytes cannot be compressed");
    return bytes;
}

QByteArray fileContents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int countField(const QByteArray& bytes, int at) {
    return (quint8(bytes.at(at)) << 16) | (quint8(bytes.at(at + 1)) << 8) |
           quint8(bytes.at(at + 2));
}

QByteArray withCountField(QByteArray bytes, int at, int value) {
    bytes[at] = char(value >> 16);
    bytes[at + 1] = char(value >> 8);
    bytes[at + 2] = char(value);
    return bytes;
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void plainFormLayout();
    void encodeDecodeRoundTrip_data();
    void encodeDecodeRoundTrip();
    void noPassKeptGivesPlainFormAndZero();
    void oversizedFileIsRefusedUnread();
    void decodeDataFile_data();
    void decodeDataFile();
    void truncatedFilesAreRefused_data();
    void truncatedFilesAreRefused();
    void headerMutationsAreRefused_data();
    void headerMutationsAreRefused();
    void writeThenLoad();
    void writeReplacesALongerFile();
    void loadDataFile_data();
    void loadDataFile();
    void loadFailureInChinese_data();
    void loadFailureInChinese();
    void writeFailures_data();
    void writeFailures();
    void failedWriteKeepsTheExistingFile();
};

// A file larger than any data file is refused before it is read: a big file takes no memory.
void TestDataFile::oversizedFileIsRefusedUnread() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(1) << 30)); // sparse: a gigabyte on no disk space
    file.close();
    const LoadResult loaded = LoadDataFile(path);
    QCOMPARE(loaded.status, LoadStatus::IncorrectFileType);
    QCOMPARE(loaded.reason.text(English),
             QStringLiteral("the file is larger than any data file (16 KiB at most)"));
    // The largest file the compressor can write is still read.
    QVERIFY(MaxDataFileSize > PlainFormSize + 255 + 1);
}

void TestDataFile::plainFormLayout() {
    const RadioImage image = editedImage();
    const QByteArray plain = BuildPlainForm(image);
    QCOMPARE(plain.size(), PlainFormSize);
    QCOMPARE(plain.left(6), QByteArray("SLQFEO"));
    QCOMPARE(plain.mid(6, 10), QByteArray(10, char(0xFF)));
    QCOMPARE(plain.mid(16), image.toByteArray());
    QCOMPARE(quint8(plain.at(16)), quint8(0x25));
    QCOMPARE(quint8(plain.at(16 + 0x3D2)), quint8(0x04));
    QCOMPARE(quint8(plain.at(4111)), quint8(0x00));
}

void TestDataFile::encodeDecodeRoundTrip_data() {
    QTest::addColumn<RadioImage>("image");

    QTest::newRow("erased image") << RadioImage();
    QTest::newRow("fresh image") << freshImage();
    QTest::newRow("edited image") << editedImage();
    QTest::newRow("random image 1") << randomImage(1);
    QTest::newRow("random image 2") << randomImage(2);
    QTest::newRow("scattered values") << scatteredImage();
    RadioImage zeros;
    zeros.fill(0x00);
    QTest::newRow("all zeros") << zeros;
}

void TestDataFile::encodeDecodeRoundTrip() {
    QFETCH(RadioImage, image);
    QByteArray file;
    QVERIFY(EncodeDataFile(image, file));
    QByteArray plain = file;
    QVERIFY(DecompressData(plain));
    QCOMPARE(plain, BuildPlainForm(image));

    const LoadResult loaded = DecodeDataFile(file);
    QCOMPARE(loaded.status, LoadStatus::Ok);
    QVERIFY(loaded.image == image);
}

void TestDataFile::noPassKeptGivesPlainFormAndZero() {
    const RadioImage image = scatteredImage();
    const QByteArray file = fileOf(image);
    QCOMPARE(file.size(), PlainFormSize + 1);
    QCOMPARE(file, BuildPlainForm(image) + '\0');
}

void TestDataFile::decodeDataFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<LoadStatus>("status");

    const QByteArray plain = BuildPlainForm(editedImage());
    QByteArray wrongLetter = plain;
    wrongLetter[5] = 'P';
    QByteArray lowerCase = plain;
    lowerCase.replace(0, 6, "slqfeo");
    QByteArray zeroFill = plain;
    zeroFill.replace(6, 10, QByteArray(10, '\0'));

    QTest::newRow("compressed plain form") << compressed(plain) << LoadStatus::Ok;
    QTest::newRow("uncompressed plain form and 0x00") << plain + '\0' << LoadStatus::Ok;
    QTest::newRow("fill bytes are not checked") << compressed(zeroFill) << LoadStatus::Ok;

    QTest::newRow("signature SLQFEP") << compressed(wrongLetter) << LoadStatus::IncorrectFileType;
    QTest::newRow("signature in lower case")
        << compressed(lowerCase) << LoadStatus::IncorrectFileType;
    QTest::newRow("one byte short")
        << compressed(plain.chopped(1)) << LoadStatus::IncorrectFileType;
    QTest::newRow("one byte long") << compressed(plain + '\xFF') << LoadStatus::IncorrectFileType;
    QTest::newRow("image bytes only") << compressed(plain.mid(16)) << LoadStatus::IncorrectFileType;
    QTest::newRow("plain form without its pass count") << plain << LoadStatus::IncorrectFileType;
    QTest::newRow("pass count only") << QByteArray(1, '\0') << LoadStatus::IncorrectFileType;
    QTest::newRow("no bytes") << QByteArray() << LoadStatus::IncorrectFileType;
    QTest::newRow("text") << QByteArray("KV-M2 data\r\n") << LoadStatus::IncorrectFileType;
}

void TestDataFile::decodeDataFile() {
    QFETCH(QByteArray, file);
    QFETCH(LoadStatus, status);
    const LoadResult loaded = DecodeDataFile(file);
    QCOMPARE(loaded.status, status);
    if (status == LoadStatus::Ok)
        QVERIFY(loaded.image == editedImage());
}

void TestDataFile::truncatedFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("fresh image") << fileOf(freshImage());
    QTest::newRow("edited image") << fileOf(editedImage());
    QTest::newRow("uncompressed random image") << fileOf(randomImage(3));
}

void TestDataFile::truncatedFilesAreRefused() {
    QFETCH(QByteArray, file);
    for (qsizetype length = 0; length < file.size(); ++length) {
        const LoadResult loaded = DecodeDataFile(file.left(length));
        if (loaded.status != LoadStatus::IncorrectFileType)
            QFAIL(qPrintable(QStringLiteral("accepted after truncation to %1 bytes").arg(length)));
    }
}

void TestDataFile::headerMutationsAreRefused_data() {
    QTest::addColumn<QByteArray>("file");

    // The fresh image compresses in several passes; these edit the outermost one.
    const QByteArray file = fileOf(freshImage());
    QVERIFY(quint8(file.back()) > 1);
    const int codeArea = countField(file, 0);
    const int count = countField(file, 4);
    QByteArray morePasses = file;
    morePasses.back() = char(file.back() + 1);
    QByteArray fewerPasses = file;
    fewerPasses.back() = char(file.back() - 1);

    QTest::newRow("pass count raised") << morePasses;
    QTest::newRow("pass count lowered") << fewerPasses;
    QTest::newRow("code area longer") << withCountField(file, 0, codeArea + 1);
    QTest::newRow("code area shorter") << withCountField(file, 0, codeArea - 1);
    QTest::newRow("more b") << withCountField(file, 4, count + 1);
    QTest::newRow("fewer b") << withCountField(file, 4, count - 1);
    QTest::newRow("one byte appended before the pass count")
        << file.chopped(1) + '\x00' + file.back();
}

void TestDataFile::headerMutationsAreRefused() {
    QFETCH(QByteArray, file);
    QCOMPARE(DecodeDataFile(file).status, LoadStatus::IncorrectFileType);
}

void TestDataFile::writeThenLoad() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("radio.dat"));
    const RadioImage image = editedImage();

    const WriteResult written = WriteDataFile(path, image);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    QCOMPARE(fileContents(path), fileOf(image));

    const LoadResult loaded = LoadDataFile(path);
    QCOMPARE(loaded.status, LoadStatus::Ok);
    QVERIFY(loaded.image == image);
}

void TestDataFile::writeReplacesALongerFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("radio.dat"));
    QVERIFY(WriteDataFile(path, randomImage(4)).ok);
    QCOMPARE(fileContents(path).size(), PlainFormSize + 1);

    QVERIFY(WriteDataFile(path, freshImage()).ok);
    QCOMPARE(fileContents(path), fileOf(freshImage()));
    QCOMPARE(LoadDataFile(path).status, LoadStatus::Ok);
}

void TestDataFile::loadDataFile_data() {
    // "missing", "directory", "file" (holding contents) in a fresh directory, or an absolute path.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<LoadStatus>("status");

    QTest::newRow("missing file") << "missing" << QByteArray() << LoadStatus::ReadError;
    QTest::newRow("directory") << "directory" << QByteArray() << LoadStatus::ReadError;
#ifdef Q_OS_LINUX
    // Opens, but reading at offset 0 fails (nothing is mapped there).
    QTest::newRow("read error after opening")
        << "/proc/self/mem" << QByteArray() << LoadStatus::ReadError;
#endif
    QTest::newRow("empty file") << "file" << QByteArray() << LoadStatus::Empty;
    QTest::newRow("other file") << "file" << QByteArray("hello") << LoadStatus::IncorrectFileType;
    QTest::newRow("data file") << "file" << fileOf(editedImage()) << LoadStatus::Ok;
}

void TestDataFile::loadDataFile() {
    QFETCH(QString, target);
    QFETCH(QByteArray, contents);
    QFETCH(LoadStatus, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path =
        target.startsWith(QLatin1Char('/')) ? target : dir.filePath(QStringLiteral("radio.dat"));
    if (target == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("radio.dat")));
    else if (target == QLatin1String("file"))
        QVERIFY(writeFile(path, contents));

    const LoadResult loaded = LoadDataFile(path);
    QCOMPARE(loaded.status, status);
    if (status == LoadStatus::ReadError)
        QVERIFY(!loaded.errorText.isEmpty());
    if (status == LoadStatus::Ok)
        QVERIFY(loaded.image == editedImage());
}

void TestDataFile::loadFailureInChinese_data() {
    QTest::addColumn<QString>("target"); // as for loadDataFile
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("missing file") << "missing" << QByteArray();
    QTest::newRow("directory") << "directory" << QByteArray();
    QTest::newRow("empty file") << "file" << QByteArray();
    QTest::newRow("other file") << "file" << QByteArray("hello");
}

void TestDataFile::loadFailureInChinese() {
    QFETCH(QString, target);
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("radio.dat"));
    if (target == QLatin1String("directory"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("radio.dat")));
    else if (target == QLatin1String("file"))
        QVERIFY(writeFile(path, contents));
    const LoadResult loaded = LoadDataFile(path);
    QVERIFY(loaded.status != LoadStatus::Ok);
    KVM2_VERIFY_NO_ENGLISH(loaded.reason.text(Chinese), {});
    QVERIFY(!kvm2::test::EnglishWords(loaded.reason.text(English)).isEmpty());
}

void TestDataFile::writeFailures_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("targetIsDirectory");

    QTest::newRow("missing directory") << "no/such/dir/radio.dat" << false;
    QTest::newRow("target is a directory") << "radio.dat" << true;
}

void TestDataFile::writeFailures() {
    QFETCH(QString, relativePath);
    QFETCH(bool, targetIsDirectory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(relativePath);
    const QString inner = path + QStringLiteral("/keep.txt");
    if (targetIsDirectory) {
        QVERIFY(QDir(dir.path()).mkdir(relativePath));
        QVERIFY(writeFile(inner, "kept"));
    }

    const WriteResult written = WriteDataFile(path, freshImage());
    QVERIFY(!written.ok);
    QVERIFY(!written.errorText.isEmpty());
    QCOMPARE(QFileInfo(path).isDir(), targetIsDirectory);
    if (targetIsDirectory)
        QCOMPARE(fileContents(inner), QByteArray("kept"));
    else
        QVERIFY(!QFileInfo::exists(path));
}

void TestDataFile::failedWriteKeepsTheExistingFile() {
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("radio.dat"));
    const QByteArray old = fileOf(freshImage());
    QVERIFY(writeFile(path, old));

    // A file size limit stops the write halfway, even for root; the new file is 4113 bytes.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const WriteResult written = WriteDataFile(path, randomImage(5));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written.ok);
    QCOMPARE(written.errorText, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(fileContents(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("radio.dat")});
#else
    QSKIP("needs a POSIX file size limit");
#endif
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
