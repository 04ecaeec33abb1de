#pragma once

#include <QString>

namespace kvm2 {

/// The numeric value of a text: its longest leading number, blanks skipped, "&H" read as
/// hexadecimal; 0 when the text has no leading number.
double NumericValue(const QString& text);

/// Nearest whole number, a half away from zero (frequency raster snapping).
double RoundHalfAwayFromZero(double value);

/// Nearest whole number, a half to the even neighbour (integer conversions of typed values).
double RoundHalfEven(double value);

/// RoundHalfEven of the value, saturated into the 64-bit range (NaN gives 0).
qint64 RoundHalfEvenToInt(double value);

} // namespace kvm2
