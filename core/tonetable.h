#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// Index ranges of the squelch tone table: 0 none, CTCSS tones, normal and inverted DCS codes.
namespace Tone {
constexpr int None = 0;
constexpr int FirstCtcss = 1;
constexpr int LastCtcss = 50;
constexpr int FirstDcs = 51;
constexpr int FirstInvertedDcs = 158;
constexpr int Count = 265;
constexpr int DcsCodeCount = 107;
inline bool isCtcss(int index) {
    return index >= FirstCtcss && index <= LastCtcss;
}
inline bool isDcs(int index) {
    return index >= FirstDcs && index < Count;
}
} // namespace Tone

/// A squelch tone as the radio knows it: none, a CTCSS tone or a DCS code with its polarity.
struct SquelchTone {
    enum class Kind { None, Ctcss, Dcs };
    Kind kind = Kind::None;
    int value = 0; ///< CTCSS: tenths of Hz (885 is 88.5 Hz); DCS: the code (octal 023 is 19)
    bool inverted = false; ///< DCS only: inverted polarity

    static constexpr SquelchTone none() { return {}; }
    static constexpr SquelchTone ctcss(int tenthsOfHz) { return {Kind::Ctcss, tenthsOfHz, false}; }
    static constexpr SquelchTone dcs(int code, bool inverted) {
        return {Kind::Dcs, code, inverted};
    }

    bool isNone() const { return kind == Kind::None; }
    bool operator==(const SquelchTone& other) const {
        return kind == other.kind && (kind == Kind::None || value == other.value) &&
               (kind != Kind::Dcs || inverted == other.inverted);
    }
    bool operator!=(const SquelchTone& other) const { return !(*this == other); }
};

/// The tone at a table index (0-264); index 0 is no tone.
SquelchTone ToneAt(int index);

/// The table index of a tone, 0 when it is no tone or one the radio lacks.
int ToneIndex(const SquelchTone& tone);

/// The 265 tone texts in index order; index 0 is "None" in the given language.
QStringList ToneTable(int language);

/// One tone text; index 0 is "None" in the given language. The index must lie in 0-264.
QString ToneText(int index, int language);

/// Index of the first table entry equal to the text, 0 when none is (also for an empty text).
int ToneIndex(const QString& text, int language);

/// The 41 characters a channel name may use; a character's position is its 6-bit code.
namespace NameCharset {
constexpr int Count = 41;
constexpr int NoCharacter = 63;
constexpr int MaxLength = 5;
/// The characters in code order: digits, "-", A-Z, "*", "+", "_", space.
QString characters();
/// The code of a character, NoCharacter when it has none.
int code(QChar c);
/// The character of a code, a null QChar for codes without one (41-63).
QChar character(int code);
} // namespace NameCharset

} // namespace kvm2
