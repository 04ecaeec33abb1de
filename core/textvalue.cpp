/*
 * Turns typed text into numbers and rounds them. Parsing is lenient: it takes the longest numeric
 * start and yields 0 when there is none, so callers cannot tell "0" from unreadable text by the
 * result.
 */
#include "core/textvalue.h"

#include <cmath>
#include <limits>

namespace kvm2 {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The text with every blank removed: blanks are skipped anywhere inside the number.
QString withoutBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            out.append(c);
    return out;
}

// Stops at the first character that is no hex digit: "1G" gives 1, and no digits give 0.
double hexValue(const QString& digits) {
    double value = 0;
    for (QChar c : digits) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c.toUpper() >= u'A' && c.toUpper() <= u'F')
            digit = c.toUpper().unicode() - u'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

double NumericValue(const QString& text) {
    const QString s = withoutBlanks(text);
    if (s.startsWith(u"&H", Qt::CaseInsensitive))
        return hexValue(s.mid(2));

    // Longest prefix of the form [+-]digits[.digits][(E|D)[+-]digits].
    QString number;
    // "14 5.5x" has already become "145.5x" here and yields 145.5.
    int i = 0;
    const int n = s.size();
    auto digitAt = [&](int k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        number += s[i++];
    bool mantissaDigits = false;
    while (digitAt(i)) {
        number += s[i++];
        mantissaDigits = true;
    }
    if (i < n && s[i] == u'.') {
        number += u'.';
        ++i;
        while (digitAt(i)) {
            number += s[i++];
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits)
        return 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        int k = i + 1;
        QString exponent = QStringLiteral("e");
        if (k < n && (s[k] == u'+' || s[k] == u'-'))
            exponent += s[k++];
        if (digitAt(k)) {
            while (digitAt(k))
                exponent += s[k++];
            number += exponent;
        }
    }
    // QString::toDouble reads the C locale whatever the user's locale is.
    const double value = number.toDouble();
    // An overflowing number such as "1e999" counts as 0, not as infinity.
    return std::isfinite(value) ? value : 0;
}

double RoundHalfAwayFromZero(double value) {
    return std::round(value);
}

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1;
    // Exactly halfway: 2.5 gives 2 and 3.5 gives 4. For -2.5 lower is -3, whose remainder is -1,
    // so the result is -2; testing against 0 works for both signs.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

qint64 RoundHalfEvenToInt(double value) {
    if (std::isnan(value))
        return 0;
    const double r = RoundHalfEven(value);
    // Casting a double outside the 64-bit range is undefined, so values are capped from 9.2e18,
    // just below 2^63.
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

} // namespace kvm2
