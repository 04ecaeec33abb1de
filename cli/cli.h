#pragma once

#include "core/radioimage.h"
#include "core/texts.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvm2::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1,  ///< a file could not be read or written, or is not what it should be
    ExitUsage = 2,    ///< wrong arguments, or input the command refuses
    ExitTransfer = 3, ///< a radio transfer failed at a step, retries included
    ExitDiffers = 4   ///< the radio, read back after a write, holds other data than was sent
};

/// One subcommand of the program.
struct Command {
    const char* name;
    const char* synopsis; ///< its arguments for the usage lines, e.g. "IN.dat OUT.bin"
    TextId summary;       ///< what it does, for the usage lines and its help
    int (*run)(const QStringList& arguments); ///< the arguments after the command's name
};

extern const Command PackCommand;
extern const Command UnpackCommand;
extern const Command ExportCommand;
extern const Command ImportCommand;
extern const Command InfoCommand;
extern const Command PortsCommand;
extern const Command ReadCommand;
extern const Command WriteCommand;
extern const Command SettingsCommand;
extern const Command ModelCommand;
extern const Command DiffCommand;

/// -h, --help, which the program and every command take.
QCommandLineOption HelpOption();
/// --lang en|zh, which the program and every command take.
QCommandLineOption LanguageOption();

/// The language of the messages and the help for a line parsed with LanguageOption().
struct LanguageChoice {
    int language = English; ///< --lang's, else the window's (StoredLanguage)
    bool valid = true;      ///< false when --lang names no language; language is then the window's
};
/// The language chosen by a parsed line.
LanguageChoice ChooseLanguage(const QCommandLineParser& parser);
/// The window's language as the settings store holds it; English when none is stored.
int StoredLanguage();
/// What is wrong with a line that parser refused (an unknown option, a missing value), in the
/// language. line is what was parsed, the program's or the command's name first.
QString ParseFault(QCommandLineParser& parser, const QStringList& line, int language);

/// "kvm2-cli: message", a blank line and the usage on standard error; ExitUsage.
int UsageError(const QString& message, const QString& usage);

/// The options and operands of one command, with -h/--help, --lang and the command's help text,
/// which is put together from the text table in the language of the messages.
class CommandParser : private QCommandLineParser {
public:
    /// details: the help text between the summary and the list of options; its %1 stands for
    /// sharedDetails, a part that the help of several commands has.
    CommandParser(const Command& command, TextId details, TextId sharedDetails = TextId::NoText);

    /// Adds an option with a value named valueName (none: a switch), described in the help by
    /// a text of the table; the option, to look its value up by.
    QCommandLineOption addOption(const QStringList& names, TextId description,
                                 const QString& valueName = QString());
    /// Adds --lang for a command whose data (a channel table's words, the settings' labels)
    /// follows it too. Every other command takes it for its messages alone.
    void addTextLanguageOption();
    /// Adds an operand to the help.
    void addOperand(const QString& name, TextId description);

    /// Parses the arguments after the command's name and checks that least to most operands
    /// (-1: any number) are given. Nothing when the command goes on; otherwise the exit status
    /// once the help is shown or the usage error reported.
    std::optional<int> parse(const QStringList& arguments, int least, int most);
    /// After parse(): the language of the messages.
    int language() const { return language_; }
    /// After parse(): the language of the command's data, --lang's or English; unlike the
    /// messages it never follows the window, so that a script reads and writes the same words
    /// wherever it runs.
    int dataLanguage() const;
    /// Reports a usage error of this command with its help; ExitUsage.
    int usageError(const QString& message) const;
    /// The command's --help text.
    QString help() const;

    using QCommandLineParser::isSet;
    using QCommandLineParser::positionalArguments;
    using QCommandLineParser::value;
    using QCommandLineParser::values;

private:
    // An option or operand as the help lists it.
    struct HelpEntry {
        QString names; // "-o, --output <FILE>", or the operand's name
        TextId description;
    };

    void addLanguageOption(TextId description);

    const Command& command_;
    const TextId details_;
    const TextId sharedDetails_;
    QList<HelpEntry> options_;
    QList<HelpEntry> operands_;
    bool languageAdded_ = false;
    int language_ = English;
};

/// Adds --format grid|chirp to a command's options.
void AddFormatOption(CommandParser& parser);
/// Sets chirp for --format chirp and clears it for grid or no --format; false once a wrong
/// value is reported.
bool ParseFormat(const CommandParser& parser, bool& chirp);

/// Writes UTF-8 to standard output; false when the bytes did not get out.
bool WriteOut(const QByteArray& bytes);
/// Writes a text as UTF-8 to standard error.
void WriteErr(const QString& text);
/// True when standard error is a terminal (progress is drawn as a bar there).
bool StandardErrorIsTerminal();
/// "kvm2-cli: subject: message" on standard error.
void ReportError(const QString& subject, const QString& message);
/// Writes to standard output, or reports in the language that it cannot be written; ExitOk
/// or ExitFailure.
int PrintResult(const QByteArray& bytes, int language);

/// The bytes of a file, but never more than limit + 1 of them; false once a failure to open or
/// read it is reported.
bool ReadWholeFile(const QString& path, QByteArray& bytes, qint64 limit);
/// Replaces the file atomically by the bytes, or false with the reason reported.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
/// The image of a data file, or false with the reason reported in the language.
bool LoadImage(const QString& path, RadioImage& image, int language);
/// Writes the image as a data file, or false with the reason reported in the language.
bool SaveImage(const QString& path, const RadioImage& image, int language);

} // namespace kvm2::cli
