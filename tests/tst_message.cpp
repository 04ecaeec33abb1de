// Messages put into words in a language, and the check the other suites make of Chinese ones.

#include "englishwords.h"

#include "core/message.h"
#include "core/texts.h"

#include <QtTest>

using namespace kvm2;
using namespace kvm2::test;

class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void emptyMessage();
    void englishWords_data();
    void englishWords();
};

void TestMessage::text_data() {
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("words as they are") << Message(QStringLiteral("/dev/ttyUSB0")) << "/dev/ttyUSB0"
                                       << "/dev/ttyUSB0";
    QTest::newRow("values in turn")
        << Message(TextId::IncompleteAnswer,
                   {Message(TextId::StepAccessCode), QStringLiteral("9"), QStringLiteral("18")})
        << "incomplete answer to the access code (9 of 18 bytes)"
        << QString::fromUtf8("发送握手码时应答不完整（收到 9 字节，应为 18 字节）");
    // A Chinese character and a digit or Latin letter that meet where a value goes in are
    // set apart by a space; punctuation and spaces of the text itself are not.
    QTest::newRow("a value that ends in a digit")
        << Message(TextId::NoAnswerTo, {Message(TextId::StepReadChannel, {QStringLiteral("57")})})
        << "no answer to the read of channel 57" << QString::fromUtf8("读取信道 57 时无应答");
    QTest::newRow("a value beside punctuation")
        << Message(TextId::BatchPortFailed, {QStringLiteral("COM4"), Message(TextId::JobCancelled)})
        << "COM4 failed: cancelled" << QString::fromUtf8("COM4 失败：已取消");
    QTest::newRow("a value beside a space of the text")
        << Message(TextId::StepWriteBytes, {QStringLiteral("0x020-0x02F")})
        << "the write of 0x020-0x02F" << QString::fromUtf8("写入 0x020-0x02F");
    QTest::newRow("a value one language leaves out")
        << Message(TextId::PortMissing,
                   {QStringLiteral("No such file or directory"), QStringLiteral("COM4")})
        << "No such file or directory" << QString::fromUtf8("找不到 COM4");
    QTest::newRow("a value holding a placeholder")
        << Message(TextId::FolderNotCreated, {QStringLiteral("/tmp/%1 %2")})
        << "the folder /tmp/%1 %2 cannot be created"
        << QString::fromUtf8("无法创建文件夹 /tmp/%1 %2");
}

void TestMessage::text() {
    QFETCH(Message, message);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QCOMPARE(message.text(English), english);
    QCOMPARE(message.text(Chinese), chinese);
    QVERIFY(!message.isEmpty());
}

void TestMessage::emptyMessage() {
    QVERIFY(Message().isEmpty());
    QVERIFY(Message(QString()).isEmpty());
    QCOMPARE(Message().text(Chinese), QString());
}

void TestMessage::englishWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("Chinese") << QString::fromUtf8("读取信道 57 时无应答") << QStringList()
                             << QStringList();
    QTest::newRow("English") << "no answer to the read of channel 57" << QStringList()
                             << QStringList{"no", "answer", "to", "the", "read", "of", "channel"};
    QTest::newRow("English left in Chinese") << QString::fromUtf8("COM4 失败：no answer")
                                             << QStringList{"COM4"} << QStringList{"no", "answer"};
    QTest::newRow("allowed tokens") << QString::fromUtf8("无法打开 /dev/ttyUSB0：设备 COM4")
                                    << QStringList{"/dev/ttyUSB0", "COM4"} << QStringList();
    QTest::newRow("hexadecimal addresses")
        << QString::fromUtf8("写入 0x2D0-0x2DF 时无应答") << QStringList() << QStringList();
    QTest::newRow("single letters")
        << QString::fromUtf8("12.5 k 赫兹，第 A 组") << QStringList() << QStringList();
}

void TestMessage::englishWords() {
    QFETCH(QString, text);
    QFETCH(QStringList, allowed);
    QFETCH(QStringList, words);
    QCOMPARE(EnglishWords(text, allowed), words);
}

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
