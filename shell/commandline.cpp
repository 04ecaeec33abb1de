#include "shell/commandline.h"

#include <QCommandLineParser>

namespace kvm2 {

StartupRequest ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments) {
    parser.setApplicationDescription(QStringLiteral("Programming software for the KV-M2 radio."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A KV-M2 data file (.dat) to open."),
                                 QStringLiteral("[file]"));
    StartupRequest request;
    if (!parser.parse(arguments)) {
        request.error = parser.errorText();
        return request;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        request.error = QStringLiteral("Only one data file can be opened at a time.");
        return request;
    }
    request.ok = true;
    request.file = files.value(0);
    return request;
}

bool AsksForHelpOrVersion(const QStringList& arguments) {
    QCommandLineParser parser;
    if (!ReadCommandLine(parser, arguments).ok)
        return false;
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
           parser.isSet(QStringLiteral("version"));
}

} // namespace kvm2
