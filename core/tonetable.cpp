#include "core/tonetable.h"

#include "core/texts.h"

#include <QtGlobal>

namespace kvm2 {

namespace {

constexpr int ctcssTenths[Tone::LastCtcss] = {
    670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
    1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
    1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
    1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// The DCS codes as octal literals, in the table's order.
constexpr int dcsCodes[Tone::DcsCodeCount] = {
    017,  023,  025,  026,  031,  032,  036,  043,  047,  050,  051,  053,  054,  065,  071,  072,
    073,  074,  0114, 0115, 0116, 0122, 0125, 0131, 0132, 0134, 0143, 0145, 0152, 0155, 0156, 0162,
    0165, 0172, 0174, 0205, 0212, 0223, 0225, 0226, 0243, 0244, 0245, 0246, 0251, 0252, 0255, 0261,
    0263, 0265, 0266, 0271, 0274, 0306, 0311, 0315, 0325, 0331, 0332, 0343, 0346, 0351, 0356, 0364,
    0365, 0371, 0411, 0412, 0413, 0423, 0431, 0432, 0445, 0446, 0452, 0454, 0455, 0462, 0464, 0465,
    0466, 0503, 0506, 0516, 0523, 0526, 0532, 0546, 0565, 0606, 0612, 0624, 0627, 0631, 0632, 0645,
    0654, 0662, 0664, 0703, 0712, 0723, 0731, 0732, 0734, 0743, 0754};

// Every entry but index 0, which follows the language.
const QStringList& fixedTones() {
    static const QStringList tones = [] {
        QStringList list;
        list.reserve(Tone::Count);
        list.append(QString());
        for (int tenths : ctcssTenths)
            list.append(QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10));
        for (QChar polarity : {u'N', u'I'})
            for (int code : dcsCodes)
                list.append(QLatin1Char('D') + QString::number(code, 8).rightJustified(3, u'0') +
                            polarity);
        return list;
    }();
    return tones;
}

} // namespace

QStringList ToneTable(int language) {
    QStringList table = fixedTones();
    table[Tone::None] = LoadText(TextId::None, language);
    return table;
}

QString ToneText(int index, int language) {
    if (index < 0 || index >= Tone::Count)
        qFatal("tone index %d outside 0-264", index);
    return index == Tone::None ? LoadText(TextId::None, language) : fixedTones().at(index);
}

int ToneIndex(const QString& text, int language) {
    if (text.isEmpty())
        return Tone::None;
    if (text == LoadText(TextId::None, language))
        return Tone::None;
    const int index = fixedTones().indexOf(text, Tone::FirstCtcss);
    return index < 0 ? Tone::None : index;
}

SquelchTone ToneAt(int index) {
    if (index < 0 || index >= Tone::Count)
        qFatal("tone index %d outside 0-264", index);
    if (Tone::isCtcss(index))
        return SquelchTone::ctcss(ctcssTenths[index - Tone::FirstCtcss]);
    if (Tone::isDcs(index)) {
        const bool inverted = index >= Tone::FirstInvertedDcs;
        const int position = index - (inverted ? Tone::FirstInvertedDcs : Tone::FirstDcs);
        return SquelchTone::dcs(dcsCodes[position], inverted);
    }
    return SquelchTone::none();
}

int ToneIndex(const SquelchTone& tone) {
    switch (tone.kind) {
    case SquelchTone::Kind::None:
        break;
    case SquelchTone::Kind::Ctcss:
        for (int i = 0; i < Tone::LastCtcss; ++i)
            if (ctcssTenths[i] == tone.value)
                return i + Tone::FirstCtcss;
        break;
    case SquelchTone::Kind::Dcs:
        for (int i = 0; i < Tone::DcsCodeCount; ++i)
            if (dcsCodes[i] == tone.value)
                return i + (tone.inverted ? Tone::FirstInvertedDcs : Tone::FirstDcs);
        break;
    }
    return Tone::None;
}

namespace NameCharset {

QString characters() {
    return QStringLiteral("0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ*+_ ");
}

int code(QChar c) {
    const int index = characters().indexOf(c);
    return index < 0 ? NoCharacter : index;
}

QChar character(int code) {
    return code >= 0 && code < Count ? characters().at(code) : QChar();
}

} // namespace NameCharset

} // namespace kvm2
