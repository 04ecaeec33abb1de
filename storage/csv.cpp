#include "storage/csv.h"

#include "core/texts.h"
#include "storage/datafile.h"

#include <QFile>
#include <QStringDecoder>

namespace kvm2 {

namespace {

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

} // namespace

QString CsvError::reasonText(int language) const {
    return FormatText(reason, language, values);
}

QString CsvError::text(int language) const {
    const QString lineNumber = QString::number(line);
    const QString why = VisibleText(reasonText(language));
    if (column == 0)
        return FormatText(TextId::CsvLineError, language, {lineNumber, why});
    const QString columnNumber = QString::number(column);
    if (columnName.isEmpty())
        return FormatText(TextId::CsvColumnError, language, {lineNumber, columnNumber, why});
    return FormatText(TextId::CsvNamedColumnError, language,
                      {lineNumber, columnNumber, columnName, why});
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

CsvRecordReader::CsvRecordReader(const QString& text, CsvQuotes quotes)
    : text_(text), quotes_(quotes) {}

bool CsvRecordReader::fail(int line, int column, TextId reason) {
    failed_ = true;
    error_ = {line, column, QString(), reason, {}};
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
    record.irregularFields.clear();
    const bool lenient = quotes_ == CsvQuotes::Lenient;
    for (;;) {
        const int column = int(record.fields.size()) + 1;
        const auto irregular = [&record, column] {
            if (record.irregularFields.isEmpty() || record.irregularFields.last() != column - 1)
                record.irregularFields.append(column - 1);
        };
        QString field;
        // Unquoted text, and in a lenient reading what follows a closing quote: quotes in it
        // are characters of the field.
        const auto readUnquoted = [&] {
            for (; i_ < n && text[i_] != u',' && !lineEndLength(text, i_); ++i_) {
                if (text[i_] == u'"') {
                    if (!lenient)
                        return fail(line_, column, TextId::CsvStrayQuote);
                    irregular();
                }
                field += text[i_];
            }
            return true;
        };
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
            if (!closed) {
                if (!lenient)
                    return fail(openedOn, column, TextId::CsvQuoteNotClosed);
                irregular();
            }
            if (i_ < n && text[i_] != u',' && !lineEndLength(text, i_)) {
                if (!lenient)
                    return fail(line_, column, TextId::CsvTextAfterQuote);
                irregular();
                readUnquoted();
            }
        } else if (!readUnquoted()) {
            return false;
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
            error = {line, 0, QString(), TextId::CsvNotUtf8, {}};
            return false;
        }
        ++line;
        start = i + 1;
    }
    return true;
}

QString CsvFile::errorText(int language) const {
    if (status == Status::TooLarge)
        return LoadText(TextId::CsvTooLarge, language).arg(MaxCsvFileSize / (1024 * 1024));
    return FileOpenFailure(path, systemReason).text(language);
}

CsvFile ReadCsvFile(const QString& path) {
    CsvFile out;
    out.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.systemReason = file.errorString();
        return out;
    }
    out.bytes = ReadAtMost(file, MaxCsvFileSize);
    if (out.bytes.size() > MaxCsvFileSize) {
        out.bytes.clear();
        out.status = CsvFile::Status::TooLarge;
        return out;
    }
    if (file.error() != QFileDevice::NoError) {
        out.bytes.clear();
        out.systemReason = file.errorString();
        return out;
    }
    out.status = CsvFile::Status::Ok;
    return out;
}

} // namespace kvm2
