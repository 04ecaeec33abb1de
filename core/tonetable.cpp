#include "core/tonetable.h"

#include "core/texts.h"

#include <QtGlobal>

namespace kvm2 {

namespace {

constexpr const char* ctcssTones[Tone::LastCtcss] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

constexpr const char* dcsCodes[Tone::DcsCodeCount] = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053",
    "054", "065", "071", "072", "073", "074", "114", "115", "116", "122", "125", "131",
    "132", "134", "143", "145", "152", "155", "156", "162", "165", "172", "174", "205",
    "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255", "261",
    "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343",
    "346", "351", "356", "364", "365", "371", "411", "412", "413", "423", "431", "432",
    "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506", "516",
    "523", "526", "532", "546", "565", "606", "612", "624", "627", "631", "632", "645",
    "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Every entry but index 0, which follows the language.
const QStringList& fixedTones() {
    static const QStringList tones = [] {
        QStringList list;
        list.reserve(Tone::Count);
        list.append(QString());
        for (const char* tone : ctcssTones)
            list.append(QLatin1String(tone));
        for (const char* code : dcsCodes)
            list.append(QLatin1Char('D') + QLatin1String(code) + QLatin1Char('N'));
        for (const char* code : dcsCodes)
            list.append(QLatin1Char('D') + QLatin1String(code) + QLatin1Char('I'));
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
