#include "core/appstate.h"
#include "shell/commandline.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>

namespace {

// Help and version are answered without a window system, over ssh or where no display is: the
// line is read before the application object exists, which is then a QCoreApplication for them.
std::unique_ptr<QCoreApplication> CreateApplication(int& argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (kvm2::AsksForHelpOrVersion(arguments))
        return std::make_unique<QCoreApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("KV-M2"));
    QCoreApplication::setOrganizationName(QStringLiteral("KV-M2"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVM2_VERSION));
    const std::unique_ptr<QCoreApplication> app = CreateApplication(argc, argv);

    QCommandLineParser parser;
    const kvm2::StartupRequest request = kvm2::ReadCommandLine(parser, app->arguments());
    if (!request.ok) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(request.error), qPrintable(parser.helpText()));
        return 2;
    }
    // The arguments are known good: this only shows help or the version when asked, and exits.
    parser.process(app->arguments());

    kvm2::Workspace workspace;
    kvm2::MainWindow window(workspace);
    window.show();
    if (!request.file.isEmpty())
        window.openNamedFile(request.file);
    return QApplication::exec();
}
