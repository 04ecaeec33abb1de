#pragma once

#include "core/radioimage.h"
#include "core/texts.h"

#include <QByteArray>
#include <QCommandLineParser>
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
    const char* summary;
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

/// "kvm2-cli: message", a blank line and the usage on standard error; ExitUsage.
int UsageError(const QString& message, const QString& usage);

/// The options and operands of one command, with -h/--help and the command's help text.
class CommandParser : public QCommandLineParser {
public:
    /// details: the help text between the summary and the list of options.
    CommandParser(const Command& command, const char* details);

    /// Parses the arguments after the command's name and checks that least to most operands
    /// (-1: any number) are given. Nothing when the command goes on; otherwise the exit status
    /// once the help is shown or the usage error reported.
    std::optional<int> parse(const QStringList& arguments, int least, int most);
    /// Reports a usage error of this command with its help; ExitUsage.
    int usageError(const QString& message) const;
    /// The command's --help text.
    QString help() const;

private:
    const Command& command_;
};

/// Adds --lang en|zh to a command's options.
void AddLanguageOption(CommandParser& parser);
/// The language --lang names, English when it is not given; false once a wrong value is
/// reported.
bool ParseLanguage(const CommandParser& parser, int& language);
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

/// The whole file, or false with the reason reported.
bool ReadWholeFile(const QString& path, QByteArray& bytes);
/// Replaces the file atomically by the bytes, or false with the reason reported.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);
/// The image of a data file, or false with the reason reported.
bool LoadImage(const QString& path, RadioImage& image);
/// Writes the image as a data file, or false with the reason reported.
bool SaveImage(const QString& path, const RadioImage& image);

} // namespace kvm2::cli
