#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace kvm2 {

/// What the program's command line asks for: at most one data file to open at start-up.
struct StartupRequest {
    bool ok = false; ///< false: error says what is wrong; the usage follows it on stderr
    QString file;    ///< the data file named, or empty
    QString error;
};

/// Sets the parser up for the program's command line (--help, --version and one optional data
/// file) and reads the arguments with it. Help and version are the caller's to show.
StartupRequest ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments);

/// True when the line asks for --help, --help-all or --version and holds nothing else the
/// program's parser does not know, such as Qt's own window-system options: a QCoreApplication
/// then answers it, so that help and version need no display.
bool AsksForHelpOrVersion(const QStringList& arguments);

} // namespace kvm2
