#include "core/appstate.h"
#include "core/radioimage.h"

#include <QtTest>

using namespace kvm2;

class TestRadioImage : public QObject {
    Q_OBJECT
private slots:
    void newImageIsErased();
    void rowColumnAndAddressAgree();
    void initImageWritesOnlyTheFixedRows();
    void assignNeedsExactlyOneImage();
    void imageChangedFollowsTheShadow();
    void newAfterOpenComparesWithTheOpenedImage();
};

void TestRadioImage::newImageIsErased() {
    const RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        QCOMPARE(image.at(a), std::uint8_t(0xFF));
}

void TestRadioImage::rowColumnAndAddressAgree() {
    RadioImage image;
    image.set(0x3D, 0x2, 0x44);
    QCOMPARE(image.at(0x3D2), std::uint8_t(0x44));
    image.set(0xFFF, 0x01);
    QCOMPARE(image.at(255, 15), std::uint8_t(0x01));
    QCOMPARE(image.toByteArray().at(0x3D2), char(0x44));
}

void TestRadioImage::initImageWritesOnlyTheFixedRows() {
    RadioImage image;
    image.set(0x123, 0x00);
    InitImage(image);
    QMap<int, int> written;
    for (int a = 0; a < RadioImage::Size; ++a)
        if (image.at(a) != 0xFF)
            written.insert(a, image.at(a));
    QCOMPARE(written.size(), 36);
    const QList<int> featureRow = {0xA5, 0x00, 0x00, 0x47, 0xFF, 0x02,
                                   0x02, 0x4E, 0x30, 0x12, 0x5F};
    const QList<int> mirrorRow = {0x20, 0xAE, 0xB0, 0x47, 0xFF, 0x02, 0x02, 0x4E, 0x30, 0x12, 0x5F};
    for (int i = 0; i < featureRow.size(); ++i) {
        QCOMPARE(int(image.at(0xE90 + i)), featureRow[i]);
        QCOMPARE(int(image.at(0xEB0 + i)), mirrorRow[i]);
    }
    for (int i = 0xE9B; i <= 0xE9F; ++i)
        QCOMPARE(int(image.at(i)), 0xFF);
    QCOMPARE(int(image.at(0xEC0)), 0x5C);
    for (int i = 0xEC1; i <= 0xECF; ++i)
        QCOMPARE(int(image.at(i)), 0x00);
    QCOMPARE(int(image.at(0x3D2)), 0xFF);
    QCOMPARE(int(image.at(0x3D6)), 0xFF);
}

void TestRadioImage::assignNeedsExactlyOneImage() {
    RadioImage image;
    QVERIFY(!image.assign(QByteArray(4095, '\0')));
    QCOMPARE(image, RadioImage());
    QVERIFY(!image.assign(QByteArray(4097, '\0')));
    QVERIFY(image.assign(QByteArray(4096, '\x11')));
    QCOMPARE(int(image.at(0xABC)), 0x11);
}

void TestRadioImage::imageChangedFollowsTheShadow() {
    Workspace ws;
    ws.startUp(QString(), QString());
    QVERIFY(!ws.imageChanged());
    ws.image.set(0xFFF, 0x00);
    QVERIFY(ws.imageChanged());
    ws.image.set(0xFFF, 0xFF);
    QVERIFY(!ws.imageChanged());
    ws.image.set(0x000, 0x12);
    ws.copyImageToShadow();
    QVERIFY(!ws.imageChanged());
}

void TestRadioImage::newAfterOpenComparesWithTheOpenedImage() {
    Workspace ws;
    ws.startUp(QString(), QString());
    ws.image.set(0x010, 0x42); // as if a file had been opened
    ws.copyImageToShadow();
    ws.initImage(); // New
    QVERIFY(ws.imageChanged());
}

QTEST_GUILESS_MAIN(TestRadioImage)
#include "tst_radioimage.moc"
