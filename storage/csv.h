#pragma once

#include "core/textid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// One CSV record and the line of the text it starts on (1-based).
struct CsvRecord {
    int line = 0;
    QStringList fields;
    /// Read leniently: the fields whose quotes are not as a CSV file writes them (0-based).
    QList<int> irregularFields;
};

/// How a reader takes quotes that are not as a CSV file writes them.
enum class CsvQuotes {
    Strict,  ///< a quote inside an unquoted field, text after a closing quote or a quote left
             ///< open refuses the text
    Lenient, ///< as Python's csv module reads them: such a quote is a character of its field,
             ///< text after a closing quote joins the field, an open quote runs to the end
};

/// Where and why a CSV text was refused; line and column are 1-based, column 0 means the
/// line as a whole.
struct CsvError {
    int line = 0;
    int column = 0;
    QString columnName;             ///< the header of that column when it is one of the grid's
    TextId reason = TextId::NoText; ///< what is wrong, a text with placeholders
    QStringList values;             ///< the placeholders' values: input, numbers, names

    /// The reason in a language.
    QString reasonText(int language) const;
    /// "line L, column C (Header): reason" in a language.
    QString text(int language) const;
};

/// The records of an RFC 4180 text (CRLF, LF or CR line ends); lines without any character
/// hold no record and are skipped.
struct CsvParse {
    bool ok = false;
    QList<CsvRecord> records;
    CsvError error;
};

/// One CSV line without its line end; fields with a comma, a quote, CR or LF are quoted.
QString FormatCsvRecord(const QStringList& fields);

/// The records of a CSV text one after the other, as ParseCsvRecords splits them, for a text
/// too long to hold all its records at once.
class CsvRecordReader {
public:
    explicit CsvRecordReader(const QString& text, CsvQuotes quotes = CsvQuotes::Strict);

    /// The next record; false at the end of the text, or (Strict) at an unclosed or a stray
    /// quote.
    bool next(CsvRecord& record);
    /// True once next() met a quoting fault; error() says where and why.
    bool failed() const { return failed_; }
    const CsvError& error() const { return error_; }

private:
    bool fail(int line, int column, TextId reason);

    const QString text_;
    const CsvQuotes quotes_;
    qsizetype i_ = 0;
    int line_ = 1;
    bool failed_ = false;
    CsvError error_;
};

/// Splits a CSV text into records; refuses unclosed quotes and stray quotes.
CsvParse ParseCsvRecords(const QString& text);

/// The text of a CSV file's bytes: UTF-8, an optional byte order mark skipped. False, with
/// the line of the first one that is not UTF-8, otherwise.
bool DecodeCsvBytes(const QByteArray& bytes, QString& text, CsvError& error);

/// The largest CSV file read: more than a thousand times a full channel list.
constexpr qint64 MaxCsvFileSize = 4 * 1024 * 1024;

/// A CSV file read whole.
struct CsvFile {
    enum class Status {
        Ok,
        TooLarge, ///< larger than MaxCsvFileSize: refused unread, or read no further than that
        ReadError ///< the file could not be opened or read
    };
    Status status = Status::ReadError;
    QByteArray bytes;     ///< the whole file when Ok
    QString path;         ///< the file as named
    QString systemReason; ///< the system's words for a ReadError

    /// Why the file cannot be imported: the size limit, or for a read error the system's words
    /// as FileOpenFailure gives them.
    QString errorText(int language) const;
};

/// Reads a CSV file for an import; one larger than MaxCsvFileSize is refused before it is
/// read, or, when its size is not known beforehand (a pipe), once a byte more has come in.
CsvFile ReadCsvFile(const QString& path);

} // namespace kvm2
