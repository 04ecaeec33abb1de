// Where Tile puts the child windows of the work area.
#include "shell/windowtiling.h"

#include <QtTest>

using namespace kvm2;

Q_DECLARE_METATYPE(QList<kvm2::TileShape>)

namespace {

TileShape Form(int width, int height) {
    return {QSize(width, height), QSize(width, height), false};
}

// A resizable window at some size of its own, which tiling does not go by.
TileShape Resizable(int minimumWidth, int minimumHeight) {
    return {QSize(900, 600), QSize(minimumWidth, minimumHeight), true};
}

} // namespace

class TestWindowTiling : public QObject {
    Q_OBJECT

private slots:
    void tiles_data();
    void tiles();
};

void TestWindowTiling::tiles_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QList<TileShape>>("windows");
    QTest::addColumn<QList<QRect>>("places");
    // The channel window (its least size), the optional features and the batch editor, as the
    // tests' fonts make them.
    const TileShape channels = Resizable(278, 144);
    const TileShape options = Form(302, 443);
    const TileShape batch = Form(818, 329);

    QTest::newRow("nothing open") << QSize(1024, 496) << QList<TileShape>() << QList<QRect>();
    QTest::newRow("a resizable window alone fills the area")
        << QSize(1024, 496) << QList<TileShape>{channels} << QList<QRect>{{0, 0, 1024, 496}};
    QTest::newRow("a form keeps its size, the resizable window takes the room beside it")
        << QSize(1024, 496) << QList<TileShape>{channels, options}
        << QList<QRect>{{0, 0, 722, 496}, {722, 0, 302, 443}};
    QTest::newRow("the next window starts a row where it would cross the right edge")
        << QSize(1024, 496) << QList<TileShape>{channels, options, batch}
        << QList<QRect>{{0, 0, 722, 443}, {722, 0, 302, 443}, {0, 443, 818, 329}};
    QTest::newRow("three side by side where the area has room")
        << QSize(1500, 670) << QList<TileShape>{channels, options, batch}
        << QList<QRect>{{0, 0, 380, 670}, {380, 0, 302, 443}, {682, 0, 818, 329}};
    QTest::newRow("resizable windows of a row share what it leaves")
        << QSize(1001, 400) << QList<TileShape>{Resizable(200, 100), Resizable(200, 100)}
        << QList<QRect>{{0, 0, 500, 400}, {500, 0, 501, 400}};
    QTest::newRow("forms alone leave the rest of the area empty")
        << QSize(1024, 496) << QList<TileShape>{options, Form(100, 50)}
        << QList<QRect>{{0, 0, 302, 443}, {302, 0, 100, 50}};
    QTest::newRow("a window wider than the area has a row of its own")
        << QSize(1000, 500) << QList<TileShape>{Form(1200, 300), Form(200, 100)}
        << QList<QRect>{{0, 0, 1200, 300}, {0, 300, 200, 100}};
    QTest::newRow("a resizable window keeps its least size in an area too small")
        << QSize(200, 100) << QList<TileShape>{channels} << QList<QRect>{{0, 0, 278, 144}};
}

void TestWindowTiling::tiles() {
    QFETCH(QSize, area);
    QFETCH(QList<TileShape>, windows);
    QFETCH(QList<QRect>, places);
    QCOMPARE(TileWindows(area, windows), places);
}

QTEST_APPLESS_MAIN(TestWindowTiling)
#include "tst_windowtiling.moc"
