#include "cli/cli.h"

#include "core/appstate.h"
#include "storage/datafile.h"
#include "storage/regkeys.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <algorithm>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kvm2::cli {

namespace {

bool writeStream(FILE* stream, const QByteArray& bytes) {
#ifdef Q_OS_WIN
    // The CSV carries its own CRLF line ends; text mode would double the CR.
    _setmode(_fileno(stream), _O_BINARY);
#endif
    // A QFile opened on an existing FILE does not close it when destroyed, so the same stream can
    // be written again by a later call.
    QFile out;
    if (!out.open(stream, QIODevice::WriteOnly))
        return false;
    // Flushing here lets a failure of the buffered write reach the return value instead of being
    // lost in the destructor.
    return out.write(bytes) == bytes.size() && out.flush();
}

// The argument that brought in an unknown option, as it was typed.
QString typedOption(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        // Everything after a bare "--" is positional, so a match there would not be the option at
        // fault.
        if (argument == QLatin1String("--"))
            break;
        // For "--foo=3" two dashes are skipped and the text before "=" is compared, so the name
        // "foo" matches and the whole "--foo=3" is returned.
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        if (argument.startsWith(QLatin1Char('-')) &&
            argument.mid(dashes).section(QLatin1Char('='), 0, 0) == name)
            return argument;
    }
    return (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
}

// Qt's own texts of its command-line parser in a language of the table, where the table holds
// their English.
class ParserTexts : public QTranslator {
public:
    explicit ParserTexts(int language) : language_(language) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return QString();
        for (const TextId text : {TextId::CliMissingOptionValue, TextId::CliUnexpectedOptionValue})
            if (LoadText(text, English) == QLatin1String(sourceText))
                return LoadText(text, language_);
        return QString();
    }

private:
    const int language_;
};

// The help is laid out for lines of this many columns, indented by HelpIndent; the column of
// option names is never wider than HelpNamesMaxWidth.
constexpr int HelpWidth = 79;
constexpr int HelpIndent = 2;
constexpr int HelpNamesMaxWidth = 50;

// The columns a character takes on a terminal: two for the wide characters of Chinese.
int Columns(QChar c) {
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                      (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                      (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                      (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

// Whether a line may break between text[i - 1] and text[i] without a blank: beside a wide
// character, as Chinese has no blanks between words, but never before a closing mark or after
// an opening one.
bool BreaksBefore(const QString& text, qsizetype i) {
    static const QString closing = QStringLiteral("，。、；：！？）」』】》”’");
    static const QString opening = QStringLiteral("（「『【《“‘");
    const QChar before = text.at(i - 1);
    const QChar after = text.at(i);
    if (before == QLatin1Char(' ') || closing.contains(after) || opening.contains(before))
        return false;
    return Columns(before) == 2 || Columns(after) == 2;
}

// The text in lines of at most width columns, broken at blanks (which are dropped) or beside
// wide characters; a word longer than a line is cut.
QStringList WrapText(const QString& text, int width) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        int used = 0;
        qsizetype end = start; // the first character that does not fit
        qsizetype breakAt = -1;
        qsizetype next = -1;
        for (; end < text.size(); ++end) {
            const QChar c = text.at(end);
            if (c == QLatin1Char(' ')) {
                breakAt = end;
                next = end + 1;
            } else if (end > start && BreaksBefore(text, end)) {
                breakAt = end;
                next = end;
            }
            used += Columns(c);
            if (used > width)
                break;
        }
        if (end == text.size()) {
            lines << text.mid(start);
            break;
        }
        if (breakAt > start) {
            lines << text.mid(start, breakAt - start);
            start = next;
        } else {
            lines << text.mid(start, end - start);
            start = end;
        }
    }
    return lines;
}

// An option or operand in the help: its names in a column of namesWidth, its description
// beside it.
QString HelpLines(const QString& names, int namesWidth, const QString& description) {
    const QStringList lines = WrapText(description, HelpWidth - HelpIndent - namesWidth - 1);
    QString text;
    for (qsizetype k = 0; k < lines.size(); ++k)
        text += QStringLiteral("%1%2 %3\n")
                    .arg(QString(HelpIndent, QLatin1Char(' ')),
                         (k == 0 ? names : QString()).leftJustified(namesWidth), lines.at(k));
    return text;
}

} // namespace

QCommandLineOption HelpOption() {
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
}

QCommandLineOption LanguageOption() {
    return QCommandLineOption(QStringLiteral("lang"), QString(), QStringLiteral("en|zh"));
}

LanguageChoice ChooseLanguage(const QCommandLineParser& parser) {
    if (!parser.isSet(LanguageOption()))
        return {StoredLanguage(), true};
    const QString value = parser.value(LanguageOption());
    if (value == QLatin1String("en"))
        return {English, true};
    if (value == QLatin1String("zh"))
        return {Chinese, true};
    return {StoredLanguage(), false};
}

int StoredLanguage() {
    // The value the window starts in and stores at exit.
    return LanguageIndexFromSetting(ReadProgramSetting(QStringLiteral("Language")));
}

QString ParseFault(QCommandLineParser& parser, const QStringList& line, int language) {
    if (!parser.unknownOptionNames().isEmpty())
        return LoadText(TextId::CliUnknownOption, language)
            .arg(typedOption(line, parser.unknownOptionNames().front()));
    if (language != English) {
        // Qt words a fault when it meets it, before --lang is known: the line is parsed again
        // with Qt's texts in the language.
        ParserTexts texts(language);
        QCoreApplication::installTranslator(&texts);
        parser.parse(line);
        QCoreApplication::removeTranslator(&texts);
    }
    return parser.errorText();
}

int UsageError(const QString& message, const QString& usage) {
    // Both texts go in with one arg() call, so a "%1" inside a typed option or file name is not
    // taken for a placeholder.
    WriteErr(QStringLiteral("kvm2-cli: %1\n\n%2").arg(message, usage));
    return ExitUsage;
}

CommandParser::CommandParser(const Command& command, TextId details, TextId sharedDetails)
    : command_(command), details_(details), sharedDetails_(sharedDetails) {
    // Options are whole words after one dash too (-o, -h), so an unknown one is reported as
    // typed rather than letter by letter.
    setSingleDashWordOptionMode(ParseAsLongOptions);
    const QCommandLineOption help = HelpOption();
    addOption(help.names(), TextId::CliHelpOption);
}

QCommandLineOption CommandParser::addOption(const QStringList& names, TextId description,
                                            const QString& valueName) {
    const QCommandLineOption option(names, QString(), valueName);
    QCommandLineParser::addOption(option);
    QStringList typed;
    for (const QString& name : names)
        typed << (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
    QString listed = typed.join(QStringLiteral(", "));
    if (!valueName.isEmpty())
        listed += QStringLiteral(" <%1>").arg(valueName);
    options_.append({listed, description});
    return option;
}

void CommandParser::addTextLanguageOption() {
    addLanguageOption(TextId::CliTextLanguageOption);
}

void CommandParser::addLanguageOption(TextId description) {
    const QCommandLineOption language = LanguageOption();
    addOption(language.names(), description, language.valueName());
    languageAdded_ = true;
}

void CommandParser::addOperand(const QString& name, TextId description) {
    operands_.append({name, description});
}

std::optional<int> CommandParser::parse(const QStringList& arguments, int least, int most) {
    if (!languageAdded_)
        addLanguageOption(TextId::CliMessageLanguageOption);
    const QStringList line = QStringList{QLatin1String(command_.name)} + arguments;
    const bool parsed = QCommandLineParser::parse(line);
    const LanguageChoice choice = ChooseLanguage(*this);
    language_ = choice.language;
    // --help wins over anything else on the line, even a fault.
    if (isSet(HelpOption())) {
        WriteOut(help().toUtf8());
        return ExitOk;
    }
    if (!parsed)
        return usageError(ParseFault(*this, line, language_));
    if (!choice.valid)
        return usageError(
            LoadText(TextId::CliLanguageValue, language_).arg(value(LanguageOption())));
    const qsizetype given = positionalArguments().size();
    if (given < least || (most >= 0 && given > most))
        return usageError(LoadText(TextId::CliOperandCount, language_)
                              .arg(QLatin1String(command_.name))
                              .arg(given < least ? least : most)
                              .arg(given));
    return std::nullopt;
}

int CommandParser::dataLanguage() const {
    return isSet(LanguageOption()) ? language_ : English;
}

int CommandParser::usageError(const QString& message) const {
    return UsageError(message, help());
}

QString CommandParser::help() const {
    int namesWidth = 0;
    for (const HelpEntry& option : options_)
        namesWidth = std::max(namesWidth, int(option.names.size()));
    // Names and descriptions are laid out as Qt's own help lays them out.
    namesWidth = std::min(HelpNamesMaxWidth, namesWidth + 1);
    QString summary = LoadText(command_.summary, language_);
    summary[0] = summary[0].toUpper();
    QString details = LoadText(details_, language_);
    if (sharedDetails_ != TextId::NoText)
        details = details.arg(LoadText(sharedDetails_, language_));
    QString text =
        QStringLiteral("%1\n\n%2\n\n%3\n\n%4\n")
            .arg(LoadText(TextId::CliUsage, language_)
                     .arg(QLatin1String(command_.name), QLatin1String(command_.synopsis)),
                 LoadText(TextId::CliSummarySentence, language_).arg(summary), details,
                 LoadText(TextId::CliOptionsHeading, language_));
    for (const HelpEntry& option : options_)
        text += HelpLines(option.names, namesWidth, LoadText(option.description, language_));
    if (!operands_.isEmpty()) {
        text += QLatin1Char('\n') + LoadText(TextId::CliArgumentsHeading, language_) +
                QLatin1Char('\n');
        for (const HelpEntry& operand : operands_)
            text += HelpLines(operand.names, namesWidth, LoadText(operand.description, language_));
    }
    return text;
}

void AddFormatOption(CommandParser& parser) {
    parser.addOption({QStringLiteral("format")}, TextId::CliFormatOption,
                     QStringLiteral("grid|chirp"));
}

bool ParseFormat(const CommandParser& parser, bool& chirp) {
    const QString value = parser.value(QStringLiteral("format"));
    if (parser.isSet(QStringLiteral("format")) && value != QLatin1String("grid") &&
        value != QLatin1String("chirp")) {
        parser.usageError(LoadText(TextId::CliFormatValue, parser.language()).arg(value));
        return false;
    }
    chirp = value == QLatin1String("chirp");
    return true;
}

bool WriteOut(const QByteArray& bytes) {
    return writeStream(stdout, bytes);
}

void WriteErr(const QString& text) {
    writeStream(stderr, text.toUtf8());
}

bool StandardErrorIsTerminal() {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void ReportError(const QString& subject, const QString& message) {
    WriteErr(QStringLiteral("kvm2-cli: %1: %2\n").arg(subject, message));
}

int PrintResult(const QByteArray& bytes, int language) {
    if (WriteOut(bytes))
        return ExitOk;
    ReportError(LoadText(TextId::CliStandardOutput, language),
                LoadText(TextId::CliCannotBeWritten, language));
    return ExitFailure;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(path, file.errorString());
        return false;
    }
    bytes = ReadAtMost(file, limit);
    if (file.error() != QFileDevice::NoError) {
        ReportError(path, file.errorString());
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const WriteResult written = SaveFileBytes(path, bytes);
    if (!written.ok)
        ReportError(path, written.errorText);
    return written.ok;
}

bool LoadImage(const QString& path, RadioImage& image, int language) {
    const LoadResult result = LoadDataFile(path);
    if (result.status != LoadStatus::Ok) {
        ReportError(path, result.reason.text(language));
        return false;
    }
    image = result.image;
    return true;
}

bool SaveImage(const QString& path, const RadioImage& image, int language) {
    const WriteResult result = WriteDataFile(path, image);
    if (!result.ok)
        ReportError(path, result.errorText.isEmpty() ? LoadText(TextId::CliFileUnwritable, language)
                                                     : result.errorText);
    return result.ok;
}

} // namespace kvm2::cli
