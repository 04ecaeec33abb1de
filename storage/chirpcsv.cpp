#include "storage/chirpcsv.h"

#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kvm2 {

namespace {

using Issue = ChirpReportEntry::Issue;

// CHIRP's columns in the order it writes them.
enum Field : int {
    FLocation,
    FName,
    FFrequency,
    FDuplex,
    FOffset,
    FTone,
    FRToneFreq,
    FCToneFreq,
    FDtcsCode,
    FDtcsPolarity,
    FRxDtcsCode,
    FCrossMode,
    FMode,
    FTStep,
    FSkip,
    FPower,
    FComment,
    FUrCall,
    FRpt1Call,
    FRpt2Call,
    FDvCode,
    // The program's own columns after CHIRP's, for what a CHIRP list has no column for; CHIRP's
    // reader passes over columns whose names it does not know.
    FBcl,
    FVox,
    FBeatShift,
    FOption,
    FieldCount
};

constexpr int FirstOwnField = FBcl;

constexpr std::array<const char*, FieldCount> fieldNames = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE",
    "BCL",       "VOX",      "BeatShift",    "Option"};

// The values of the own columns, in the order of the record's values (Off first).
const QStringList& ownValues(int field) {
    static const QStringList onOff = {QStringLiteral("Off"), QStringLiteral("On")};
    static const QStringList beatShift = {QStringLiteral("Off"), QStringLiteral("1"),
                                          QStringLiteral("2")};
    static const QStringList option = {QStringLiteral("Off"), QStringLiteral("Compand"),
                                       QStringLiteral("Scramble")};
    return field == FBeatShift ? beatShift : field == FOption ? option : onOff;
}

// The grid header that names an own column's field in a report.
TextId ownFieldHeader(int field) {
    return field == FBcl         ? TextId::Bcl
           : field == FVox       ? TextId::BatchVox
           : field == FBeatShift ? TextId::BeatShift
                                 : TextId::Option;
}

// The value of an own column's field in a record.
int ownFieldValue(const ChannelRecord& record, int field) {
    switch (field) {
    case FBcl:
        return record.bclOn;
    case FVox:
        return record.voxOn;
    case FBeatShift:
        return record.beatShift;
    default:
        return record.option;
    }
}

void setOwnFieldValue(ChannelRecord& record, int field, int value) {
    switch (field) {
    case FBcl:
        record.bclOn = value != 0;
        break;
    case FVox:
        record.voxOn = value != 0;
        break;
    case FBeatShift:
        record.beatShift = value;
        break;
    default:
        record.option = value;
        break;
    }
}

QString fieldName(int field) {
    return QLatin1String(fieldNames[std::size_t(field)]);
}

const QLatin1String crlf("\r\n");
constexpr qint64 HzPerMHz = 1000000;
constexpr qint64 HzPerTenHz = 10;
// Rx and Tx on different sides of the VHF/UHF boundary are written as a split channel.
constexpr qint64 UhfStartHz = 300 * HzPerMHz;

// The watts of Low, Mid and High; an export writes them as "0.5W", "2.0W" and "5.0W".
constexpr std::array<double, 3> levelWatts = {0.5, 2.0, 5.0};

// The values of CHIRP's memory for the columns a file lacks: its reader starts every row from
// them.
constexpr qint64 DefaultOffsetHz = 600000;
const QLatin1String defaultTone("88.5");
const QLatin1String defaultCode("023");
const QLatin1String defaultPolarity("NN");

// Hz of a frequency text in MHz as CHIRP reads it ("146.52", "146.520000", "146.940 MHz",
// "600 kHz"); false when the text is not one. Digits past the Hz round to the nearest Hz.
bool parseMegahertz(const QString& text, qint64& hz) {
    static const QRegularExpression number(
        QStringLiteral("^([0-9]{1,5})(?:\\.([0-9]*))?(?:\\s*(MHz|kHz))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    const bool kilohertz = m.captured(3).compare(u"kHz", Qt::CaseInsensitive) == 0;
    const int hzDigits = kilohertz ? 3 : 6;
    const QString decimals = m.captured(2);
    const bool roundUp = decimals.size() > hzDigits && decimals[hzDigits] >= u'5';
    hz = m.captured(1).toLongLong() * (kilohertz ? 1000 : HzPerMHz) +
         decimals.left(hzDigits).leftJustified(hzDigits, u'0').toLongLong() + (roundUp ? 1 : 0);
    return true;
}

// MHz with six decimals, CHIRP's form.
QString formatMegahertz(qint64 hz) {
    const qint64 magnitude = std::llabs(hz);
    return QStringLiteral("%1%2.%3")
        .arg(hz < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / HzPerMHz)
        .arg(magnitude % HzPerMHz, 6, 10, QLatin1Char('0'));
}

// 10 Hz units of a frequency as the grid takes it from the same frequency typed in MHz, down
// to the last bit of the double, so that a row snaps to the raster exactly as a typed channel.
double typedTenHz(qint64 hz) {
    return double(hz) / HzPerMHz * 1e5;
}

bool inBand(qint64 hz) {
    const AppState limits;
    return hz >= limits.bandLowerMHz * HzPerMHz && hz <= limits.bandUpperMHz * HzPerMHz;
}

QString bandText() {
    const AppState limits;
    return QStringLiteral("%1-%2 MHz").arg(limits.bandLowerMHz).arg(limits.bandUpperMHz);
}

// A CTCSS tone in Hz ("88.5", "88.50", "100"); no tone when the radio lacks it.
SquelchTone ctcssTone(const QString& text) {
    static const QRegularExpression tone(QStringLiteral("^([0-9]{1,3})(?:\\.([0-9]?)0*)?$"));
    const QRegularExpressionMatch m = tone.match(text);
    if (!m.hasMatch())
        return SquelchTone::none();
    const int tenths = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const SquelchTone ctcss = SquelchTone::ctcss(m.captured(1).toInt() * 10 + tenths);
    return ToneIndex(ctcss) != Tone::None ? ctcss : SquelchTone::none();
}

// A DCS code ("023", "23") with the polarity letter N or R; no tone when the radio lacks it.
SquelchTone dcsTone(const QString& code, QChar polarity) {
    static const QRegularExpression octal(QStringLiteral("^[0-7]{1,3}$"));
    if (!octal.match(code).hasMatch())
        return SquelchTone::none();
    const SquelchTone dcs = SquelchTone::dcs(code.toInt(nullptr, 8), polarity == u'R');
    return ToneIndex(dcs) != Tone::None ? dcs : SquelchTone::none();
}

// A tone as the report shows it, in the grid's words.
QString toneText(const SquelchTone& tone, int language) {
    return ToneText(ToneIndex(tone), language);
}

// The level (0 low, 1 mid, 2 high) nearest to a power in watts; a tie goes to the lower one.
int nearestLevel(double watts) {
    int level = 0;
    for (int l = 1; l < int(levelWatts.size()); ++l)
        if (std::abs(watts - levelWatts[std::size_t(l)]) <
            std::abs(watts - levelWatts[std::size_t(level)]))
            level = l;
    return level;
}

// What a CHIRP power label says: watts ("5W", "0.5W", "500mW", or "5" without unit) or a
// level name ("High", "Mid", "Med", "Low", "Low2").
struct PowerLabel {
    int level = -1;       // 0 low, 1 mid, 2 high; -1 when the label names none
    bool numeric = false; // watts, with or without unit
    bool bare = false;    // a number without unit, taken as watts
    double watts = 0.0;   // the watts of a number
};

PowerLabel readPowerLabel(const QString& label) {
    static const QRegularExpression watts(
        QStringLiteral("^([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\s*(m?w)?$"),
        QRegularExpression::CaseInsensitiveOption);
    PowerLabel out;
    const QRegularExpressionMatch m = watts.match(label);
    if (m.hasMatch()) {
        const QString unit = m.captured(2).toLower();
        out.numeric = true;
        out.bare = unit.isEmpty();
        out.watts = m.captured(1).toDouble() / (unit == u"mw" ? 1000 : 1);
        out.level = nearestLevel(out.watts);
        return out;
    }
    const QString name = label.toLower();
    if (name.startsWith(u"hi"))
        out.level = 2;
    else if (name.startsWith(u"mid") || name.startsWith(u"med"))
        out.level = 1;
    else if (name.startsWith(u"lo"))
        out.level = 0;
    return out;
}

// The text without its trailing blanks, the way CHIRP reads a name.
QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// The name the radio can hold: capitals and name characters only, at most five of them, leading
// blanks kept; a longer name loses its blanks first, then its end.
QString radioName(const QString& name) {
    QString out;
    for (QChar c : name.toUpper())
        if (NameCharset::code(c) != NameCharset::NoCharacter)
            out.append(c);
    if (out.size() > NameCharset::MaxLength)
        out.remove(u' ');
    out.truncate(NameCharset::MaxLength);
    return withoutTrailingBlanks(out);
}

// CHIRP's reader passes over the records whose first field starts with "#".
bool isComment(const CsvRecord& record) {
    return record.fields.value(0).startsWith(u'#');
}

// The next record that is no comment.
bool nextRecord(CsvRecordReader& reader, CsvRecord& record) {
    while (reader.next(record))
        if (!isComment(record))
            return true;
    return false;
}

// Turns the data rows of one file into grid rows and report entries.
class RowImporter {
public:
    RowImporter(const QStringList& header, int language, int startChannel)
        : header_(header), language_(language), nextChannel_(startChannel) {
        index_.fill(-1);
        for (int i = 0; i < header.size(); ++i)
            for (int f = 0; f < FieldCount; ++f)
                if (index_[f] < 0 &&
                    header[i].trimmed().compare(fieldName(f), Qt::CaseInsensitive) == 0)
                    index_[f] = i;
        // Without locations the rows can only go in file order.
        if (nextChannel_ == 0 && index_[FLocation] < 0)
            nextChannel_ = 1;
    }

    bool hasFrequency() const { return index_[FFrequency] >= 0; }

    // A field whose quotes are not as a CSV file writes them may hold other text than it
    // seems to: the report shows what was read.
    void noteIrregularQuotes(const CsvRecord& record) {
        for (int i : record.irregularFields) {
            const QString value = record.fields.value(i);
            const QString column = header_.value(i).trimmed();
            change(Issue::Quotes, value, value,
                   FormatText(TextId::IrregularQuotes, language_,
                              {column.isEmpty() ? QString::number(i + 1) : column, value}));
        }
    }

    QStringList missingOwnColumns() const {
        QStringList missing;
        for (int f = FirstOwnField; f < FieldCount; ++f)
            if (!hasColumn(f))
                missing << fieldName(f);
        return missing;
    }

    void importRow(const CsvRecord& record, ChirpImport& out) {
        record_ = &record;
        entry_ = ChirpReportEntry();
        entry_.language = language_;
        entry_.line = record.line;
        entry_.location = field(FLocation);
        changes_.clear();
        noteIrregularQuotes(record);
        ChannelCsvRow row;
        if (!readRow(row)) {
            // Changed rows are as many as the channels at most; skipped ones as the file has.
            if (out.report.size() < ShownReportEntries)
                out.report.append(entry_);
            else
                ++out.unlistedSkips;
            return;
        }
        for (ChirpReportEntry& change : changes_)
            change.channel = row.channel;
        out.report += changes_;
        row.line = record.line;
        row.location = entry_.location;
        out.rows.append(row);
    }

private:
    QString text(TextId id) const { return LoadText(id, language_); }

    bool hasColumn(int f) const { return index_[std::size_t(f)] >= 0; }

    QString rawField(int f) const {
        const int i = index_[std::size_t(f)];
        return i >= 0 ? record_->fields.value(i) : QString();
    }

    QString field(int f) const { return rawField(f).trimmed(); }

    // The column a tone field is read from: CHIRP's reader fills a missing rToneFreq or
    // cToneFreq from the other one; -1 when the default of CHIRP's memory stands in for it.
    int toneSource(int f) const {
        if (hasColumn(f))
            return f;
        const int other = f == FRToneFreq ? FCToneFreq : f == FCToneFreq ? FRToneFreq : -1;
        return other >= 0 && hasColumn(other) ? other : -1;
    }

    // The column a report names for a tone field.
    int toneColumn(int f) const {
        const int source = toneSource(f);
        return source >= 0 ? source : f;
    }

    // A tone field as CHIRP reads it, a column the file lacks included.
    QString toneField(int f) const {
        const int source = toneSource(f);
        if (source >= 0)
            return field(source);
        return f == FDtcsPolarity                   ? defaultPolarity
               : f == FRToneFreq || f == FCToneFreq ? defaultTone
                                                    : defaultCode;
    }

    bool skip(Issue issue, const QString& found, const QString& message) {
        entry_.issue = issue;
        entry_.found = found;
        entry_.message = message;
        return false;
    }

    void change(Issue issue, const QString& found, const QString& stored, const QString& message) {
        ChirpReportEntry e = entry_;
        e.issue = issue;
        e.found = found;
        e.stored = stored;
        e.message = message;
        changes_.append(e);
    }

    bool readRow(ChannelCsvRow& row) {
        const QString frequency = field(FFrequency);
        qint64 rxHz = 0;
        if (!parseMegahertz(frequency, rxHz))
            return skip(Issue::Unreadable, frequency, text(TextId::BadFrequency).arg(frequency));

        const QString mode = field(FMode);
        const bool narrow = mode.compare(u"NFM", Qt::CaseInsensitive) == 0;
        if (!mode.isEmpty() && !narrow && mode.compare(u"FM", Qt::CaseInsensitive) != 0)
            return skip(Issue::Mode, mode, text(TextId::BadMode).arg(mode));

        const QString duplex = field(FDuplex).toLower();
        if (duplex == u"off")
            return skip(Issue::TransmitOff, field(FDuplex), text(TextId::TransmitOff));
        if (!inBand(rxHz))
            return skip(Issue::OutOfBand, frequency,
                        text(TextId::OutOfBand).arg(frequency, bandText()));

        qint64 txHz = rxHz;
        if (!duplex.isEmpty()) {
            if (duplex != u"+" && duplex != u"-" && duplex != u"split")
                return skip(Issue::Unreadable, field(FDuplex),
                            text(TextId::BadDuplex).arg(field(FDuplex)));
            // Without an Offset column CHIRP's memory default stands: 600 kHz, which a split
            // channel would transmit on.
            const QString offset = field(FOffset);
            qint64 offsetHz = hasColumn(FOffset) ? 0 : DefaultOffsetHz;
            if (hasColumn(FOffset) && (duplex == u"split" || !offset.isEmpty()) &&
                !parseMegahertz(offset, offsetHz))
                return skip(Issue::Unreadable, offset, text(TextId::BadOffset).arg(offset));
            txHz = duplex == u"+" ? rxHz + offsetHz : duplex == u"-" ? rxHz - offsetHz : offsetHz;
            if (!inBand(txHz))
                return skip(Issue::TxOutOfBand, formatMegahertz(txHz),
                            text(TextId::TxOutOfBand).arg(formatMegahertz(txHz), bandText()));
        }

        if (!takeChannel(row.channel))
            return false;

        ChannelRecord& record = row.record;
        record = NewChannelRecord(ChannelStep::snapRx(typedTenHz(rxHz)));
        readName(record.name);
        noteSnap(text(TextId::ChirpRx), rxHz, record.rxFreq);
        if (txHz != rxHz) {
            record.txFreq = ChannelStep::snapTx(typedTenHz(txHz), record.rxFreq);
            noteSnap(text(TextId::ChirpTx), txHz, record.txFreq);
        }

        readTones(record.decTone, record.encTone);
        if (!record.decTone.isNone() && record.encTone.isNone()) {
            record.encTone = ToneAt(Tone::FirstCtcss);
            const QString dec = toneText(record.decTone, language_);
            const QString enc = toneText(record.encTone, language_);
            change(Issue::EncodeAdded, dec, enc, text(TextId::EncodeAdded).arg(dec, enc));
        }

        record.wide = !narrow;
        readScan(record.scanAdd);
        readPower(record.txPower);
        readOwnColumns(record);
        return true;
    }

    // The row's channel: the next one from the start channel, or its location.
    bool takeChannel(int& channel) {
        const QString& location = entry_.location;
        if (nextChannel_ > 0) {
            if (nextChannel_ > ChannelCount)
                return skip(Issue::Location, location,
                            text(TextId::NoChannelLeft).arg(ChannelCount));
            channel = nextChannel_++;
            return true;
        }
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        if (!digits.match(location).hasMatch())
            return skip(Issue::Unreadable, location, text(TextId::BadLocation).arg(location));
        channel = location.toInt();
        if (channel < 1 || channel > ChannelCount)
            return skip(Issue::Location, location,
                        text(TextId::LocationNoChannel).arg(location).arg(ChannelCount));
        const auto earlier = lineOfChannel_.constFind(channel);
        if (earlier != lineOfChannel_.constEnd())
            return skip(Issue::Location, location,
                        text(TextId::ChannelTaken).arg(channel).arg(*earlier));
        lineOfChannel_.insert(channel, entry_.line);
        return true;
    }

    void noteSnap(const QString& which, qint64 hz, qint64 storedTenHz) {
        if (storedTenHz * HzPerTenHz == hz)
            return;
        const QString stored = FormatFrequency(storedTenHz);
        change(Issue::Snapped, formatMegahertz(hz), stored,
               text(TextId::Snapped).arg(which, formatMegahertz(hz), stored));
    }

    QString noTone() const { return ToneText(Tone::None, language_); }

    // The reports name the column a value was read from.
    SquelchTone ctcss(int f, TextId role, TextId lost) {
        const QString value = toneField(f);
        const SquelchTone tone = ctcssTone(value);
        if (tone.isNone())
            change(
                Issue::Tone, value, noTone(),
                text(TextId::NoCtcss).arg(text(role), value, fieldName(toneColumn(f)), text(lost)));
        return tone;
    }

    SquelchTone dcs(int f, QChar polarity, TextId role, TextId lost) {
        const QString value = toneField(f);
        const SquelchTone tone = dcsTone(value, polarity);
        if (tone.isNone())
            change(
                Issue::Tone, value, noTone(),
                text(TextId::NoDcs).arg(text(role), value, fieldName(toneColumn(f)), text(lost)));
        return tone;
    }

    // Dec and Enc from the tone mode; CHIRP's left side of a cross mode is the transmit side.
    void readTones(SquelchTone& dec, SquelchTone& enc) {
        const QString mode = field(FTone).toLower();
        const QString polarity = toneField(FDtcsPolarity).toUpper();
        const QChar txPolarity = polarity.size() > 0 ? polarity[0] : QChar(u'N');
        const QChar rxPolarity = polarity.size() > 1 ? polarity[1] : QChar(u'N');
        if (mode.isEmpty())
            return;
        if (mode == u"tone") {
            enc = ctcss(FRToneFreq, TextId::EncodeTone, TextId::NoEncodeTone);
        } else if (mode == u"tsql") {
            enc = dec = ctcss(FCToneFreq, TextId::BothTone, TextId::NoTones);
        } else if (mode == u"dtcs") {
            enc = dcs(FDtcsCode, txPolarity, TextId::BothCode, TextId::NoTones);
            if (!enc.isNone())
                dec = dcsTone(toneField(FDtcsCode), rxPolarity);
        } else if (mode == u"cross") {
            readCrossTones(txPolarity, rxPolarity, dec, enc);
        } else {
            change(Issue::Tone, field(FTone), noTone(),
                   text(TextId::BadToneMode).arg(field(FTone)));
        }
    }

    void readCrossTones(QChar txPolarity, QChar rxPolarity, SquelchTone& dec, SquelchTone& enc) {
        // Files from before cross modes had a column of their own meant tone both ways.
        const QString cross =
            field(FCrossMode).isEmpty() ? QStringLiteral("Tone->Tone") : field(FCrossMode);
        const qsizetype arrow = cross.indexOf(QLatin1String("->"));
        const QString tx = cross.left(arrow).toLower(), rx = cross.mid(arrow + 2).toLower();
        const auto isSide = [](const QString& side) {
            return side.isEmpty() || side == u"tone" || side == u"dtcs";
        };
        if (arrow < 0 || !isSide(tx) || !isSide(rx) || (tx.isEmpty() && rx.isEmpty())) {
            change(Issue::Tone, cross, noTone(), text(TextId::BadCrossMode).arg(cross));
            return;
        }
        if (tx == u"tone")
            enc = ctcss(FRToneFreq, TextId::EncodeTone, TextId::NoEncodeTone);
        else if (tx == u"dtcs")
            enc = dcs(FDtcsCode, txPolarity, TextId::EncodeCode, TextId::NoEncodeTone);
        if (rx == u"tone")
            dec = ctcss(FCToneFreq, TextId::DecodeTone, TextId::NoDecodeTone);
        else if (rx == u"dtcs")
            dec = dcs(FRxDtcsCode, rxPolarity, TextId::DecodeCode, TextId::NoDecodeTone);
    }

    void readScan(bool& scanAdd) {
        const QString skipValue = field(FSkip);
        if (skipValue.compare(u"S", Qt::CaseInsensitive) == 0) {
            scanAdd = false;
        } else if (!skipValue.isEmpty()) {
            change(Issue::Scan, skipValue, ChannelWords::yesNo(scanAdd, language_),
                   skipValue.compare(u"P", Qt::CaseInsensitive) == 0
                       ? text(TextId::PriorityScan)
                       : text(TextId::BadSkip).arg(skipValue));
        }
    }

    void readPower(int& level) {
        const QString label = field(FPower);
        if (label.isEmpty())
            return;
        const PowerLabel power = readPowerLabel(label);
        if (power.level < 0) {
            const QString kept = ChannelWords::power(level, language_);
            change(Issue::Power, label, kept, text(TextId::BadPower).arg(label, kept));
            return;
        }
        level = power.level;
        const QString cell = ChannelWords::power(level, language_);
        // Watts that are no level of the radio go to the nearest one, which is worth a look.
        const double levelPower = levelWatts[std::size_t(power.level)];
        if (power.numeric && power.watts != levelPower)
            change(Issue::Power, label, cell,
                   text(power.bare ? TextId::PowerNearest : TextId::PowerLevelNearest)
                       .arg(label, cell, QString::number(levelPower, 'f', 1)));
    }

    void readOwnColumns(ChannelRecord& record) {
        for (int f = FirstOwnField; f < FieldCount; ++f) {
            const QString value = field(f);
            if (value.isEmpty())
                continue;
            const QStringList& values = ownValues(f);
            const qsizetype known =
                std::find_if(values.begin(), values.end(),
                             [&value](const QString& v) {
                                 return v.compare(value, Qt::CaseInsensitive) == 0;
                             }) -
                values.begin();
            if (known < values.size()) {
                setOwnFieldValue(record, f, int(known));
                continue;
            }
            const QString kept = values.at(ownFieldValue(record, f));
            change(Issue::OwnColumn, value, kept,
                   FormatText(TextId::UnknownOwnValue, language_,
                              {fieldName(f), value, values.join(QLatin1String(", ")), kept}));
        }
    }

    void readName(QString& cell) {
        const QString name = withoutTrailingBlanks(rawField(FName));
        cell = radioName(name);
        const auto earlier = lineOfName_.constFind(cell);
        if (cell != name) {
            if (earlier != lineOfName_.constEnd())
                change(Issue::Name, name, cell,
                       text(TextId::NameRepeats).arg(name, cell, QString::number(*earlier)));
            else
                change(Issue::Name, name, cell, text(TextId::NameChanged).arg(name, cell));
        }
        if (!cell.isEmpty() && earlier == lineOfName_.constEnd())
            lineOfName_.insert(cell, entry_.line);
    }

    std::array<int, FieldCount> index_;
    QStringList header_;
    int language_;
    int nextChannel_; ///< 0: rows go to their locations
    QHash<int, int> lineOfChannel_;
    QHash<QString, int> lineOfName_; ///< the first imported row with each stored name
    const CsvRecord* record_ = nullptr;
    ChirpReportEntry entry_; ///< line and location of the row; its skip reason
    QList<ChirpReportEntry> changes_;
};

// The Tone, tone and code columns for the Dec and Enc of a channel, as CHIRP writes them.
struct ChirpTones {
    QString mode;
    QString rTone = QStringLiteral("88.5");
    QString cTone = QStringLiteral("88.5");
    QString code = QStringLiteral("023");
    QString rxCode = QStringLiteral("023");
    QChar txPolarity = u'N';
    QChar rxPolarity = u'N';
    QString cross = QStringLiteral("Tone->Tone");
};

QString hertz(const SquelchTone& tone) {
    return QStringLiteral("%1.%2").arg(tone.value / 10).arg(tone.value % 10);
}
QString dcsCode(const SquelchTone& tone) {
    return QString::number(tone.value, 8).rightJustified(3, u'0');
}
QChar dcsPolarity(const SquelchTone& tone) {
    return tone.inverted ? u'R' : u'N';
}

ChirpTones chirpTones(const SquelchTone& dec, const SquelchTone& enc) {
    using Kind = SquelchTone::Kind;
    ChirpTones t;
    if (dec.isNone() && enc.isNone())
        return t;
    if (dec.isNone() && enc.kind == Kind::Ctcss) {
        t.mode = QStringLiteral("Tone");
        t.rTone = hertz(enc);
        return t;
    }
    if (enc.kind == Kind::Ctcss && dec == enc) {
        t.mode = QStringLiteral("TSQL");
        t.rTone = t.cTone = hertz(enc);
        return t;
    }
    if (enc.kind == Kind::Dcs && dec.kind == Kind::Dcs && enc.value == dec.value) {
        t.mode = QStringLiteral("DTCS");
        t.code = t.rxCode = dcsCode(enc);
        t.txPolarity = dcsPolarity(enc);
        t.rxPolarity = dcsPolarity(dec);
        return t;
    }
    t.mode = QStringLiteral("Cross");
    QString tx, rx;
    if (enc.kind == Kind::Ctcss) {
        tx = QStringLiteral("Tone");
        t.rTone = hertz(enc);
    } else if (enc.kind == Kind::Dcs) {
        tx = QStringLiteral("DTCS");
        t.code = dcsCode(enc);
        t.txPolarity = dcsPolarity(enc);
    }
    if (dec.kind == Kind::Ctcss) {
        rx = QStringLiteral("Tone");
        t.cTone = hertz(dec);
    } else if (dec.kind == Kind::Dcs) {
        rx = QStringLiteral("DTCS");
        t.rxCode = dcsCode(dec);
        t.rxPolarity = dcsPolarity(dec);
    }
    t.cross = tx + QLatin1String("->") + rx;
    return t;
}

QStringList chirpRow(int n, const ChannelRecord& rec) {
    const qint64 rx = rec.rxFreq * HzPerTenHz, tx = rec.txFreq * HzPerTenHz;
    QString duplex;
    qint64 offset = 0;
    if ((rx < UhfStartHz) != (tx < UhfStartHz)) {
        duplex = QStringLiteral("split");
        offset = tx;
    } else if (tx != rx) {
        duplex = tx > rx ? QStringLiteral("+") : QStringLiteral("-");
        offset = std::llabs(tx - rx);
    }
    const ChirpTones t = chirpTones(rec.decTone, rec.encTone);
    QStringList f;
    f.reserve(FieldCount);
    f << QString::number(n) << rec.name << formatMegahertz(rx) << duplex << formatMegahertz(offset)
      << t.mode << t.rTone << t.cTone << t.code << QString(t.txPolarity) + t.rxPolarity << t.rxCode
      << t.cross << (rec.wide ? QStringLiteral("FM") : QStringLiteral("NFM"))
      << (rec.channelStep == 625 ? QStringLiteral("6.25") : QStringLiteral("5.00"))
      << (rec.scanAdd ? QString() : QStringLiteral("S"))
      << QStringLiteral("%1W").arg(levelWatts[std::size_t(qBound(0, rec.txPower, 2))], 0, 'f', 1);
    while (f.size() < FirstOwnField)
        f << QString();
    for (int own = FirstOwnField; own < FieldCount; ++own)
        f << ownValues(own).value(ownFieldValue(rec, own), ownValues(own).first());
    return f;
}

} // namespace

ChirpReportEntry::Severity ChirpReportEntry::severity() const {
    switch (issue) {
    case Issue::Unreadable:
    case Issue::Mode:
    case Issue::TransmitOff:
    case Issue::OutOfBand:
    case Issue::TxOutOfBand:
    case Issue::Location:
        return Severity::Skipped;
    case Issue::Name:
    case Issue::Snapped:
    case Issue::Tone:
    case Issue::EncodeAdded:
    case Issue::Scan:
    case Issue::Power:
    case Issue::OwnColumn:
    case Issue::Reset:
    case Issue::Quotes:
        break;
    }
    return Severity::Changed;
}

QString ChirpReportEntry::text() const {
    // One multi-argument arg() each, so that a % in the location or the message stays as it is.
    const QString lineNumber = QString::number(line);
    QString out;
    if (severity() == Severity::Skipped) {
        out = location.isEmpty()
                  ? LoadText(TextId::SkippedLine, language).arg(lineNumber, message)
                  : LoadText(TextId::SkippedLocation, language).arg(lineNumber, location, message);
    } else {
        const QString channelNumber = QString::number(channel);
        out = location.isEmpty()
                  ? LoadText(TextId::ChangedLine, language).arg(lineNumber, channelNumber, message)
                  : LoadText(TextId::ChangedLocation, language)
                        .arg(lineNumber, location, channelNumber, message);
    }
    return VisibleText(out);
}

bool ChirpImport::hasSkipped() const {
    if (unlistedSkips > 0)
        return true;
    for (const ChirpReportEntry& e : report)
        if (e.severity() == ChirpReportEntry::Severity::Skipped)
            return true;
    return false;
}

QList<ChirpReportEntry>
ResetFieldEntries(const QList<ChannelCsvRow>& rows, const QStringList& missingOwnColumns,
                  const std::function<std::optional<ChannelRecord>(int)>& programmed,
                  int language) {
    QList<ChirpReportEntry> entries;
    if (missingOwnColumns.isEmpty())
        return entries;
    for (const ChannelCsvRow& row : rows) {
        const std::optional<ChannelRecord> now = programmed(row.channel);
        if (!now)
            continue;
        QStringList reset;
        for (int f = FirstOwnField; f < FieldCount; ++f)
            if (missingOwnColumns.contains(fieldName(f)) &&
                ownFieldValue(*now, f) != ownFieldValue(row.record, f))
                reset << LoadText(ownFieldHeader(f), language);
        if (reset.isEmpty())
            continue;
        ChirpReportEntry e;
        e.issue = Issue::Reset;
        e.line = row.line;
        e.location = row.location;
        e.channel = row.channel;
        e.language = language;
        e.message = FormatText(TextId::FieldsReset, language,
                               {reset.join(LoadText(TextId::ListSeparator, language))});
        entries.append(e);
    }
    return entries;
}

QStringList ChirpCsvHeader() {
    QStringList header;
    for (int f = 0; f < FieldCount; ++f)
        header << fieldName(f);
    return header;
}

ChirpImport ParseChirpCsv(const QString& text, int language, int startChannel) {
    ChirpImport out;
    const QString body = text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    // Record by record, so that a long list holds no more than one record at a time beside
    // the rows. Quotes are read as CHIRP's reader, Python's csv module, reads them.
    CsvRecordReader reader(body, CsvQuotes::Lenient);
    const auto csvFault = [&reader] {
        ChirpImport refused;
        refused.error = reader.error();
        return refused;
    };
    CsvRecord header;
    if (!nextRecord(reader, header)) {
        if (reader.failed())
            return csvFault();
        out.error = {1, 0, QString(), TextId::NoHeader, {}};
        return out;
    }
    RowImporter importer(header.fields, language, startChannel);
    out.missingOwnColumns = importer.missingOwnColumns();
    CsvRecord record;
    if (!importer.hasFrequency()) {
        while (nextRecord(reader, record)) {
        }
        if (reader.failed())
            return csvFault();
        out.error = {header.line, 0, QString(), TextId::NoFrequencyColumn, {}};
        return out;
    }
    while (nextRecord(reader, record)) {
        importer.importRow(record, out);
        ++out.rowCount;
    }
    if (reader.failed())
        return csvFault();
    // As CHIRP refuses a list without channels, and importing nothing must not pass unnoticed.
    if (out.rowCount == 0) {
        ChirpImport refused;
        refused.error = {header.line, 0, QString(), TextId::NoChannelsInList, {}};
        return refused;
    }
    out.ok = true;
    return out;
}

ChirpImport ParseChirpCsvBytes(const QByteArray& bytes, int language, int startChannel) {
    QString text;
    ChirpImport out;
    if (!DecodeCsvBytes(bytes, text, out.error))
        return out;
    return ParseChirpCsv(text, language, startChannel);
}

QString ChirpCsvText(const RadioImage& image) {
    QString out = FormatCsvRecord(ChirpCsvHeader()) + crlf;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelRecord rec = DecodeChannel(image, n);
        if (!rec.empty)
            out += FormatCsvRecord(chirpRow(n, rec)) + crlf;
    }
    return out;
}

} // namespace kvm2
