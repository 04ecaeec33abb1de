#pragma once

#include "core/radioimage.h"
#include "core/texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kvm2::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1, ///< a file could not be read or written, or is not what it should be
    ExitUsage = 2,   ///< wrong arguments, or input the command refuses
    ExitTransfer = 3 ///< a radio transfer failed at a step, retries included
};

/// A command line after its options have been taken apart.
struct Arguments {
    QStringList operands;
    int language = English;   ///< from --lang
    QString usage;            ///< the command's --help text, for usage errors
    bool chirpFormat = false; ///< --format chirp: CHIRP's channel list instead of the grid table
    int startChannel = 0;     ///< --start N: CHIRP rows go to channels N, N+1, ...; 0 by Location
    bool strict = false;      ///< --strict: a CHIRP list with anything to report is refused
};

/// One subcommand of the program.
struct Command {
    const char* name;
    const char* operands; ///< operand names for the usage line, e.g. "IN.dat OUT.bin"
    int operandCount;     ///< -1: the command takes options of its own and parses all arguments
    bool takesLanguage;   ///< accepts --lang en|zh
    const char* summary;
    const char* details; ///< the rest of its --help text
    int (*run)(const Arguments& args);
    bool moreOperands = false;       ///< operandCount is the least number; any more may follow
    bool takesFormat = false;        ///< accepts --format grid|chirp
    bool takesImportOptions = false; ///< accepts --start N and --strict, with --format chirp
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
