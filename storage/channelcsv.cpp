#include "storage/channelcsv.h"

#include "core/appstate.h"
#include "core/channelcodec.h"
#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QHash>
#include <QRegularExpression>

namespace kvm2 {

namespace {

const QLatin1String crlf("\r\n");

// The texts a grid list offers for a word column.
struct WordColumn {
    int column;
    QStringList words;
};

QList<WordColumn> wordColumns(int language) {
    QList<WordColumn> columns;
    for (int c = ColPower; c <= ColOption; ++c)
        columns.append({c, ChannelWords::listEntries(c, language)});
    return columns;
}

// Checks the data lines of one channel table and turns them into encoder-ready rows.
class RowChecker {
public:
    explicit RowChecker(int language)
        : language_(language), header_(ChannelCsvHeader(language)), tones_(ToneTable(language)),
          words_(wordColumns(language)) {}

    bool check(const CsvRecord& record, int& channel, ChannelTexts& texts, CsvError& error) {
        line_ = record.line;
        const QStringList& f = record.fields;
        if (!checkFieldCount(record, error))
            return false;

        if (!checkChannel(f[ColChannel], channel, error))
            return false;
        texts = ChannelTexts();

        if (f[ColRx].isEmpty()) {
            for (int c = ColTx; c < GridColumnCount; ++c)
                if (!f[c].isEmpty())
                    return fail(error, c, TextId::CsvMustBeEmpty, {header_[ColRx]});
            return true;
        }

        if (!checkFrequency(f[ColRx], ColRx, error))
            return false;
        const QString rx = RoundFrequency(f[ColRx], ColRx, QString());
        const ChannelTexts defaults = NewChannelTexts(rx, language_);
        texts[ColRx] = rx;
        if (f[ColTx].isEmpty()) {
            texts[ColTx] = defaults[ColTx];
        } else {
            if (!checkFrequency(f[ColTx], ColTx, error))
                return false;
            texts[ColTx] = RoundFrequency(f[ColTx], ColTx, rx);
        }

        for (int c : {ColDec, ColEnc}) {
            if (f[c].isEmpty()) {
                texts[c] = defaults[c];
            } else if (!tones_.contains(f[c])) {
                return fail(error, c, TextId::CsvNotATone,
                            {f[c], tones_[Tone::None], tones_[Tone::FirstCtcss],
                             tones_[Tone::LastCtcss], tones_[Tone::FirstDcs],
                             tones_[Tone::FirstInvertedDcs - 1], tones_[Tone::FirstInvertedDcs],
                             tones_[Tone::Count - 1]});
            } else {
                texts[c] = f[c];
            }
        }

        for (const WordColumn& w : words_) {
            const QString& text = f[w.column];
            if (text.isEmpty())
                texts[w.column] = defaults[w.column];
            else if (!w.words.contains(text))
                return fail(error, w.column, TextId::CsvNotAWord,
                            {text, w.words.join(LoadText(TextId::ListSeparator, language_))});
            else
                texts[w.column] = text;
        }

        return checkName(f[ColName], texts[ColName], error);
    }

    bool checkHeader(const CsvRecord& record, CsvError& error) {
        if (!checkFieldCount(record, error))
            return false;
        if (record.fields == header_)
            return true;
        const int other = language_ == Chinese ? English : Chinese;
        if (record.fields == ChannelCsvHeader(other)) {
            error = {record.line,
                     0,
                     QString(),
                     other == Chinese ? TextId::CsvHeaderIsChinese : TextId::CsvHeaderIsEnglish,
                     {}};
            return false;
        }
        int c = 0;
        while (record.fields[c] == header_[c])
            ++c;
        return fail(error, c, TextId::CsvHeaderMismatch, {record.fields[c], header_[c]});
    }

private:
    // The header and the data lines share the field count rule.
    bool checkFieldCount(const CsvRecord& record, CsvError& error) {
        line_ = record.line;
        const int count = int(record.fields.size());
        if (count == GridColumnCount)
            return true;
        const int column = count < GridColumnCount ? count : GridColumnCount;
        return fail(error, column, TextId::CsvFieldCount,
                    {QString::number(count), QString::number(GridColumnCount)});
    }

    bool fail(CsvError& error, int gridColumn, TextId reason, const QStringList& values) const {
        error.line = line_;
        error.column = gridColumn + 1;
        error.columnName = header_.value(gridColumn);
        error.reason = reason;
        error.values = values;
        return false;
    }

    bool checkChannel(const QString& text, int& channel, CsvError& error) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
        channel = digits.match(text).hasMatch() ? text.toInt() : 0;
        if (channel < 1 || channel > ChannelCount)
            return fail(error, ColChannel, TextId::CsvNotAChannel,
                        {text, QString::number(ChannelCount)});
        const auto earlier = lineOfChannel_.constFind(channel);
        if (earlier != lineOfChannel_.constEnd())
            return fail(error, ColChannel, TextId::CsvChannelRepeated,
                        {QString::number(channel), QString::number(*earlier)});
        lineOfChannel_.insert(channel, line_);
        return true;
    }

    // Digits with at most one decimal point, like the grid's frequency editor accepts, and
    // inside the band limits the editor clamps to.
    bool checkFrequency(const QString& text, int column, CsvError& error) const {
        static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
        if (!number.match(text).hasMatch())
            return fail(error, column, TextId::CsvNotAFrequency, {text});
        const AppState limits;
        const double mhz = NumericValue(text);
        if (mhz < limits.bandLowerMHz || mhz > limits.bandUpperMHz)
            return fail(
                error, column, TextId::CsvOutsideBand,
                {text, QString::number(limits.bandLowerMHz), QString::number(limits.bandUpperMHz)});
        return true;
    }

    // Lower-case letters are taken as capitals, as the grid's name editor does with keys.
    bool checkName(const QString& text, QString& name, CsvError& error) const {
        name = text;
        for (QChar& c : name)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        if (name.size() > NameCharset::MaxLength)
            return fail(error, ColName, TextId::CsvNameTooLong,
                        {text, QString::number(NameCharset::MaxLength)});
        for (QChar c : name)
            if (NameCharset::code(c) == NameCharset::NoCharacter)
                return fail(error, ColName, TextId::CsvNameCharacter, {text, QString(c)});
        return true;
    }

    int language_;
    QStringList header_;
    QStringList tones_;
    QList<WordColumn> words_;
    QHash<int, int> lineOfChannel_;
    int line_ = 0;
};

} // namespace

QStringList ChannelCsvHeader(int language) {
    QStringList header;
    for (const TextId id : GridHeaderTextIds)
        header.append(LoadText(id, language));
    return header;
}

QString ChannelCsvText(const RadioImage& image, int language) {
    QString out = FormatCsvRecord(ChannelCsvHeader(language)) + crlf;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelTexts texts = DecodeChannelTexts(image, n, language);
        out += FormatCsvRecord(QStringList(texts.begin(), texts.end())) + crlf;
    }
    return out;
}

ChannelCsvParse ParseChannelCsv(const QString& text, int language) {
    ChannelCsvParse out;
    // Record by record, so that a long text holds no more than one record at a time beside
    // the rows; a quoting fault anywhere still refuses the whole text.
    CsvRecordReader reader(text);
    const auto csvFault = [&out, &reader, language] {
        out.rows.clear();
        out.error = reader.error();
        out.error.columnName = ChannelCsvHeader(language).value(out.error.column - 1);
        return out;
    };
    CsvRecord record;
    if (!reader.next(record)) {
        if (reader.failed())
            return csvFault();
        out.error = {1, 0, QString(), TextId::NoHeader, {}};
        return out;
    }
    RowChecker checker(language);
    bool checked = checker.checkHeader(record, out.error);
    while (reader.next(record)) {
        if (!checked)
            continue;
        ChannelCsvRow row;
        ChannelTexts texts;
        checked = checker.check(record, row.channel, texts, out.error);
        if (checked) {
            row.record = ChannelTextsToRecord(texts, language);
            row.line = record.line;
            out.rows.append(row);
        }
    }
    if (reader.failed())
        return csvFault();
    if (!checked) {
        out.rows.clear();
        return out;
    }
    out.ok = true;
    return out;
}

ChannelCsvParse ParseChannelCsvBytes(const QByteArray& bytes, int language) {
    QString text;
    ChannelCsvParse out;
    if (!DecodeCsvBytes(bytes, text, out.error))
        return out;
    return ParseChannelCsv(text, language);
}

void ApplyChannelRows(RadioImage& image, const QList<ChannelCsvRow>& rows) {
    for (const ChannelCsvRow& row : rows)
        EncodeChannel(image, row.channel, row.record);
}

} // namespace kvm2
