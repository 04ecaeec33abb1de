#include "storage/channelcsv.h"

#include "core/appstate.h"
#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kvm2 {

namespace {

const QLatin1String crlf("\r\n");

// Length of the line end at i: CRLF counts as one line end, and so do a lone CR or LF.
int lineEndLength(const QString& text, qsizetype i) {
    if (i >= text.size())
        return 0;
    if (text[i] == u'\r')
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    return text[i] == u'\n' ? 1 : 0;
}

bool needsQuotes(const QString& field) {
    for (QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

QString languageName(int language) {
    return language == Chinese ? QStringLiteral("Chinese") : QStringLiteral("English");
}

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

    bool check(const CsvRecord& record, ChannelCsvRow& row, CsvError& error) {
        line_ = record.line;
        const QStringList& f = record.fields;
        if (!checkFieldCount(record, error))
            return false;

        if (!checkChannel(f[ColChannel], row.channel, error))
            return false;
        row.texts = ChannelTexts();
        row.texts[ColChannel] = QString::number(row.channel);

        if (f[ColRx].isEmpty()) {
            for (int c = ColTx; c < GridColumnCount; ++c)
                if (!f[c].isEmpty())
                    return fail(error, c,
                                QStringLiteral("must be empty, as the channel has no %1")
                                    .arg(header_[ColRx]));
            return true;
        }

        if (!checkFrequency(f[ColRx], ColRx, error))
            return false;
        const QString rx = RoundFrequency(f[ColRx], ColRx, QString());
        const ChannelTexts defaults = NewChannelTexts(rx, language_);
        row.texts[ColRx] = rx;
        if (f[ColTx].isEmpty()) {
            row.texts[ColTx] = defaults[ColTx];
        } else {
            if (!checkFrequency(f[ColTx], ColTx, error))
                return false;
            row.texts[ColTx] = RoundFrequency(f[ColTx], ColTx, rx);
        }

        for (int c : {ColDec, ColEnc}) {
            if (f[c].isEmpty()) {
                row.texts[c] = defaults[c];
            } else if (!tones_.contains(f[c])) {
                return fail(error, c,
                            QStringLiteral("\"%1\" is not a tone: use %2, a CTCSS tone %3-%4 "
                                           "or a DCS code %5-%6 or %7-%8")
                                .arg(f[c], tones_[Tone::None], tones_[Tone::FirstCtcss],
                                     tones_[Tone::LastCtcss], tones_[Tone::FirstDcs],
                                     tones_[Tone::FirstInvertedDcs - 1],
                                     tones_[Tone::FirstInvertedDcs], tones_[Tone::Count - 1]));
            } else {
                row.texts[c] = f[c];
            }
        }

        for (const WordColumn& w : words_) {
            const QString& text = f[w.column];
            if (text.isEmpty())
                row.texts[w.column] = defaults[w.column];
            else if (!w.words.contains(text))
                return fail(error, w.column,
                            QStringLiteral("\"%1\" is not one of %2")
                                .arg(text, w.words.join(QLatin1String(", "))));
            else
                row.texts[w.column] = text;
        }

        return checkName(f[ColName], row.texts[ColName], error);
    }

    bool checkHeader(const CsvRecord& record, CsvError& error) {
        if (!checkFieldCount(record, error))
            return false;
        if (record.fields == header_)
            return true;
        const int other = language_ == Chinese ? English : Chinese;
        if (record.fields == ChannelCsvHeader(other)) {
            error = {record.line, 0, QString(),
                     QStringLiteral("the header is the %1 one, but the table is read as %2")
                         .arg(languageName(other), languageName(language_))};
            return false;
        }
        int c = 0;
        while (record.fields[c] == header_[c])
            ++c;
        return fail(error, c,
                    QStringLiteral("the header reads \"%1\" where \"%2\" belongs")
                        .arg(record.fields[c], header_[c]));
    }

private:
    // The header and the data lines share the field count rule.
    bool checkFieldCount(const CsvRecord& record, CsvError& error) {
        line_ = record.line;
        const int count = int(record.fields.size());
        if (count == GridColumnCount)
            return true;
        const int column = count < GridColumnCount ? count : GridColumnCount;
        return fail(
            error, column,
            QStringLiteral("the line has %1 fields, not %2").arg(count).arg(GridColumnCount));
    }

    bool fail(CsvError& error, int gridColumn, const QString& reason) const {
        error.line = line_;
        error.column = gridColumn + 1;
        error.columnName = header_.value(gridColumn);
        error.reason = reason;
        return false;
    }

    bool checkChannel(const QString& text, int& channel, CsvError& error) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
        channel = digits.match(text).hasMatch() ? text.toInt() : 0;
        if (channel < 1 || channel > ChannelCount)
            return fail(
                error, ColChannel,
                QStringLiteral("\"%1\" is not a channel number 1-%2").arg(text).arg(ChannelCount));
        const auto earlier = lineOfChannel_.constFind(channel);
        if (earlier != lineOfChannel_.constEnd())
            return fail(
                error, ColChannel,
                QStringLiteral("channel %1 is already on line %2").arg(channel).arg(*earlier));
        lineOfChannel_.insert(channel, line_);
        return true;
    }

    // Digits with at most one decimal point, like the grid's frequency editor accepts, and
    // inside the band limits the editor clamps to.
    bool checkFrequency(const QString& text, int column, CsvError& error) const {
        static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
        if (!number.match(text).hasMatch())
            return fail(error, column,
                        QStringLiteral("\"%1\" is not a frequency in MHz").arg(text));
        const AppState limits;
        const double mhz = NumericValue(text);
        if (mhz < limits.bandLowerMHz || mhz > limits.bandUpperMHz)
            return fail(error, column,
                        QStringLiteral("%1 MHz is outside %2-%3 MHz")
                            .arg(text)
                            .arg(limits.bandLowerMHz)
                            .arg(limits.bandUpperMHz));
        return true;
    }

    // Lower-case letters are taken as capitals, as the grid's name editor does with keys.
    bool checkName(const QString& text, QString& name, CsvError& error) const {
        name = text;
        for (QChar& c : name)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        if (name.size() > NameCharset::MaxLength)
            return fail(error, ColName,
                        QStringLiteral("\"%1\" is longer than %2 characters")
                            .arg(text)
                            .arg(NameCharset::MaxLength));
        for (QChar c : name)
            if (NameCharset::code(c) == NameCharset::NoCharacter)
                return fail(error, ColName,
                            QStringLiteral("\"%1\" holds \"%2\": a name is made of 0-9, A-Z, "
                                           "space and the signs - * + _")
                                .arg(text, c));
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

QString CsvError::text() const {
    if (column == 0)
        return QStringLiteral("line %1: %2").arg(line).arg(reason);
    if (columnName.isEmpty())
        return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(reason);
    return QStringLiteral("line %1, column %2 (%3): %4")
        .arg(line)
        .arg(column)
        .arg(columnName, reason);
}

QString FormatCsvRecord(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& field : fields) {
        if (needsQuotes(field))
            out.append(u'"' + QString(field).replace(u'"', QLatin1String("\"\"")) + u'"');
        else
            out.append(field);
    }
    return out.join(u',');
}

CsvRecordReader::CsvRecordReader(const QString& text) : text_(text) {}

bool CsvRecordReader::fail(int line, int column, const QString& reason) {
    failed_ = true;
    error_ = {line, column, QString(), reason};
    return false;
}

bool CsvRecordReader::next(CsvRecord& record) {
    const QString& text = text_;
    const qsizetype n = text.size();
    if (failed_)
        return false;
    while (const int end = lineEndLength(text, i_)) {
        i_ += end;
        ++line_;
    }
    if (i_ >= n)
        return false;
    record.line = line_;
    record.fields.clear();
    for (;;) {
        const int column = int(record.fields.size()) + 1;
        QString field;
        if (i_ < n && text[i_] == u'"') {
            const int openedOn = line_;
            bool closed = false;
            for (++i_; i_ < n; ++i_) {
                if (text[i_] == u'"') {
                    if (i_ + 1 < n && text[i_ + 1] == u'"') {
                        field += u'"';
                        ++i_;
                        continue;
                    }
                    closed = true;
                    ++i_;
                    break;
                }
                if (lineEndLength(text, i_) == 1)
                    ++line_;
                field += text[i_];
            }
            if (!closed)
                return fail(openedOn, column, QStringLiteral("the quoted field is not closed"));
            if (i_ < n && text[i_] != u',' && !lineEndLength(text, i_))
                return fail(line_, column,
                            QStringLiteral("the quoted field goes on after its closing quote"));
        } else {
            for (; i_ < n && text[i_] != u',' && !lineEndLength(text, i_); ++i_) {
                if (text[i_] == u'"')
                    return fail(line_, column,
                                QStringLiteral("a quote inside a field that is not quoted"));
                field += text[i_];
            }
        }
        record.fields.append(field);
        if (i_ < n && text[i_] == u',') {
            ++i_;
            continue;
        }
        break;
    }
    i_ += lineEndLength(text, i_);
    ++line_;
    return true;
}

CsvParse ParseCsvRecords(const QString& text) {
    CsvParse out;
    CsvRecordReader reader(text);
    CsvRecord record;
    while (reader.next(record))
        out.records.append(record);
    if (reader.failed()) {
        out.records.clear();
        out.error = reader.error();
        return out;
    }
    out.ok = true;
    return out;
}

QStringList ChannelCsvHeader(int language) {
    QStringList header;
    for (const TextId id : GridHeaderTextIds)
        header.append(LoadText(id, language));
    return header;
}

QString ChannelCsvText(const RadioImage& image, int language) {
    QString out = FormatCsvRecord(ChannelCsvHeader(language)) + crlf;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelTexts texts = DecodeChannel(image, n, language).texts;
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
        out.error = {1, 0, QString(), QStringLiteral("the header line is missing")};
        return out;
    }
    RowChecker checker(language);
    bool checked = checker.checkHeader(record, out.error);
    while (reader.next(record)) {
        if (!checked)
            continue;
        ChannelCsvRow row;
        checked = checker.check(record, row, out.error);
        if (checked)
            out.rows.append(row);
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

bool DecodeCsvBytes(const QByteArray& bytes, QString& text, CsvError& error) {
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;

    // Decoded line by line, with the parser's line ends, so that a bad byte is reported on
    // its own line.
    text.clear();
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != '\r' && body[i] != '\n' && i + 1 < body.size())
            continue;
        if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
            ++i;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text += decoder(QByteArrayView(body).sliced(start, i + 1 - start));
        if (decoder.hasError()) {
            text.clear();
            error = {line, 0, QString(), QStringLiteral("the line is not UTF-8 text")};
            return false;
        }
        ++line;
        start = i + 1;
    }
    return true;
}

CsvFile ReadCsvFile(const QString& path, int language) {
    CsvFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.errorText = file.errorString();
        return out;
    }
    // Reading stops one byte past the limit, so that no file can take more memory than that.
    bool tooLarge = !file.isSequential() && file.size() > MaxCsvFileSize;
    while (!tooLarge) {
        const QByteArray chunk = file.read(MaxCsvFileSize + 1 - out.bytes.size());
        if (chunk.isEmpty())
            break;
        out.bytes += chunk;
        tooLarge = out.bytes.size() > MaxCsvFileSize;
    }
    if (tooLarge) {
        out.bytes.clear();
        out.status = CsvFile::Status::TooLarge;
        out.errorText = LoadText(TextId::CsvTooLarge, language).arg(MaxCsvFileSize / (1024 * 1024));
        return out;
    }
    if (file.error() != QFileDevice::NoError) {
        out.bytes.clear();
        out.errorText = file.errorString();
        return out;
    }
    out.status = CsvFile::Status::Ok;
    return out;
}

ChannelCsvParse ParseChannelCsvBytes(const QByteArray& bytes, int language) {
    QString text;
    ChannelCsvParse out;
    if (!DecodeCsvBytes(bytes, text, out.error))
        return out;
    return ParseChannelCsv(text, language);
}

void ApplyChannelRows(RadioImage& image, const QList<ChannelCsvRow>& rows, int language) {
    for (const ChannelCsvRow& row : rows)
        EncodeChannel(image, row.channel, row.texts, language);
}

} // namespace kvm2
