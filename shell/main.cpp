/*
 * Reads the command line, opens the main window on one workspace and runs the event loop; a bad
 * command line prints the error and the help and returns 2.
 */
#include "core/appstate.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV-M2"));
    QApplication::setOrganizationName(QStringLiteral("KV-M2"));
    QApplication::setApplicationVersion(QStringLiteral("1.07"));

    QCommandLineParser parser;
    const kvm2::StartupRequest request = kvm2::ReadCommandLine(parser, app.arguments());
    if (!request.ok) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(request.error), qPrintable(parser.helpText()));
        return 2;
    }
    // The arguments are known good: this only shows help or the version when asked, and exits.
    parser.process(app.arguments());

    // Declared before the window that works on it, so it is destroyed after the window.
    kvm2::Workspace workspace;
    kvm2::MainWindow window(workspace);
    window.show();
    if (!request.file.isEmpty())
        window.openNamedFile(request.file);
    return QApplication::exec();
}
