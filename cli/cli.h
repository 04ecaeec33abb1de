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
    ExitUsage = 2    ///< wrong arguments, or input the command refuses
};

/// A command line after its options have been taken apart.
struct Arguments {
    QStringList operands;
    int language = English; ///< from --lang
};

/// One subcommand of the program.
struct Command {
    const char* name;
    const char* operands; ///< operand names for the usage line, e.g. "IN.dat OUT.bin"
    int operandCount;
    bool takesLanguage; ///< accepts --lang en|zh
    const char* summary;
    const char* details; ///< the rest of its --help text
    int (*run)(const Arguments& args);
};

extern const Command PackCommand;
extern const Command UnpackCommand;
extern const Command ExportCommand;
extern const Command ImportCommand;
extern const Command InfoCommand;

/// Writes UTF-8 to standard output; false when the bytes did not get out.
bool WriteOut(const QByteArray& bytes);
/// Writes a text as UTF-8 to standard error.
void WriteErr(const QString& text);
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
