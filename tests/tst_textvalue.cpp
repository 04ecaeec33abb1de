/*
 * Pins down how text is read as a number and how halves are rounded. Each _data slot lists inputs
 * with expected results, and its partner runs once per row. Bad numeric input is expected to give
 * a value, not an error.
 */
#include "core/textvalue.h"

#include <QtTest>

using namespace kvm2;

class TestTextValue : public QObject {
    Q_OBJECT
private slots:
    void numericValue_data();
    void numericValue();
    void rounding_data();
    void rounding();
};

void TestTextValue::numericValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("integer") << "244" << 244.0;
    QTest::newRow("decimal") << "145.12500" << 145.125;
    QTest::newRow("leading blanks") << "   12" << 12.0;
    // Blanks are skipped even between digits, so "1 4 5.5" reads as 145.5 and not as 1.
    QTest::newRow("blanks inside") << "1 4 5.5" << 145.5;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("two points") << "1.2.3" << 1.2;
    QTest::newRow("negative") << "-3.5" << -3.5;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("exponent") << "1.5E2" << 150.0;
    QTest::newRow("basic double exponent") << "2D3" << 2000.0;
    // An exponent letter without digits is ignored, and the 4 before it still counts.
    QTest::newRow("dangling exponent") << "4E" << 4.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    // Reading stops at the first character that isn't a hex digit, so the 1 before G is kept.
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    // A number too large for a double gives 0, not infinity.
    QTest::newRow("overflow") << "1E999" << 0.0;
}

void TestTextValue::numericValue() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(NumericValue(text), value);
}

void TestTextValue::rounding_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("awayFromZero");
    QTest::addColumn<double>("halfEven");
    // Halves are exact in binary, so these are true ties: 2.5 goes to 3 away from zero, but to the
    // even neighbour 2.
    QTest::newRow("2.5") << 2.5 << 3.0 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -3.0 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0 << 2.0;
    QTest::newRow("2.6") << 2.6 << 3.0 << 3.0;
    QTest::newRow("0.5") << 0.5 << 1.0 << 0.0;
}

void TestTextValue::rounding() {
    QFETCH(double, value);
    QFETCH(double, awayFromZero);
    QFETCH(double, halfEven);
    QCOMPARE(RoundHalfAwayFromZero(value), awayFromZero);
    QCOMPARE(RoundHalfEven(value), halfEven);
    // The expected value is already whole, so the cast loses nothing; it gives QCOMPARE the same
    // type on both sides.
    QCOMPARE(RoundHalfEvenToInt(value), qint64(halfEven));
}

QTEST_GUILESS_MAIN(TestTextValue)
#include "tst_textvalue.moc"
