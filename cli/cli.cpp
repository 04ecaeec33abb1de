#include "cli/cli.h"

#include "storage/datafile.h"

#include <QFile>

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
    QFile out;
    if (!out.open(stream, QIODevice::WriteOnly))
        return false;
    return out.write(bytes) == bytes.size() && out.flush();
}

// The argument that brought in an unknown option, as it was typed.
QString typedOption(const QStringList& arguments, const QString& name) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        if (argument.startsWith(QLatin1Char('-')) &&
            argument.mid(dashes).section(QLatin1Char('='), 0, 0) == name)
            return argument;
    }
    return (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
}

} // namespace

int UsageError(const QString& message, const QString& usage) {
    WriteErr(QStringLiteral("kvm2-cli: %1\n\n%2").arg(message, usage));
    return ExitUsage;
}

CommandParser::CommandParser(const Command& command, const char* details) : command_(command) {
    // Options are whole words after one dash too (-o, -h), so an unknown one is reported as
    // typed rather than letter by letter.
    setSingleDashWordOptionMode(ParseAsLongOptions);
    QString summary = QLatin1String(command.summary);
    summary[0] = summary[0].toUpper();
    setApplicationDescription(
        QStringLiteral("\n%1.\n\n%2").arg(summary, QString::fromUtf8(details).trimmed()));
    addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                 QStringLiteral("show this help")));
}

std::optional<int> CommandParser::parse(const QStringList& arguments, int least, int most) {
    const bool parsed =
        QCommandLineParser::parse(QStringList{QLatin1String(command_.name)} + arguments);
    // --help wins over anything else on the line, even a fault.
    if (isSet(QStringLiteral("help"))) {
        WriteOut(help().toUtf8());
        return ExitOk;
    }
    if (!parsed) {
        if (!unknownOptionNames().isEmpty())
            return usageError(QStringLiteral("unknown option \"%1\"")
                                  .arg(typedOption(arguments, unknownOptionNames().front())));
        return usageError(errorText());
    }
    const qsizetype given = positionalArguments().size();
    if (given < least || (most >= 0 && given > most))
        return usageError(QStringLiteral("%1 takes %2 file names, not %3")
                              .arg(QLatin1String(command_.name))
                              .arg(given < least ? least : most)
                              .arg(given));
    return std::nullopt;
}

int CommandParser::usageError(const QString& message) const {
    return UsageError(message, help());
}

QString CommandParser::help() const {
    // The generated usage line names the executable's path and no command; the command's own
    // synopsis replaces it.
    const QString generated = helpText();
    return QStringLiteral("Usage: kvm2-cli %1 %2\n")
               .arg(QLatin1String(command_.name), QLatin1String(command_.synopsis)) +
           generated.mid(generated.indexOf(QLatin1Char('\n')) + 1);
}

void AddLanguageOption(CommandParser& parser) {
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QStringLiteral("the language of the texts: en English (the default) or zh Chinese"),
        QStringLiteral("en|zh")));
}

bool ParseLanguage(const CommandParser& parser, int& language) {
    const QString value = parser.value(QStringLiteral("lang"));
    if (!parser.isSet(QStringLiteral("lang")) || value == QLatin1String("en")) {
        language = English;
    } else if (value == QLatin1String("zh")) {
        language = Chinese;
    } else {
        parser.usageError(QStringLiteral("--lang takes en or zh, not \"%1\"").arg(value));
        return false;
    }
    return true;
}

void AddFormatOption(CommandParser& parser) {
    parser.addOption(QCommandLineOption(
        QStringLiteral("format"),
        QStringLiteral("grid: the grid's channel table (the default); chirp: a channel list of "
                       "the CHIRP programming tool"),
        QStringLiteral("grid|chirp")));
}

bool ParseFormat(const CommandParser& parser, bool& chirp) {
    const QString value = parser.value(QStringLiteral("format"));
    if (parser.isSet(QStringLiteral("format")) && value != QLatin1String("grid") &&
        value != QLatin1String("chirp")) {
        parser.usageError(QStringLiteral("--format takes grid or chirp, not \"%1\"").arg(value));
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

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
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

bool LoadImage(const QString& path, RadioImage& image) {
    const LoadResult result = LoadDataFile(path);
    if (result.status != LoadStatus::Ok) {
        ReportError(path, result.reason.text(English));
        return false;
    }
    image = result.image;
    return true;
}

bool SaveImage(const QString& path, const RadioImage& image) {
    const WriteResult result = WriteDataFile(path, image);
    if (!result.ok)
        ReportError(path, result.errorText.isEmpty() ? QStringLiteral("the file cannot be written")
                                                     : result.errorText);
    return result.ok;
}

} // namespace kvm2::cli
