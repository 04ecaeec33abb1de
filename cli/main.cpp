#include "cli/cli.h"

#include <QCoreApplication>

#include <array>

using namespace kvm2;
using namespace kvm2::cli;

namespace {

const std::array<const Command*, 11> commands = {
    &PackCommand, &UnpackCommand, &ExportCommand,   &ImportCommand, &InfoCommand, &PortsCommand,
    &ReadCommand, &WriteCommand,  &SettingsCommand, &ModelCommand,  &DiffCommand};

QString programUsage() {
    QString text = QStringLiteral("Usage: kvm2-cli COMMAND ARGUMENTS...\n"
                                  "       kvm2-cli COMMAND --help\n"
                                  "\n"
                                  "Commands:\n");
    for (const Command* command : commands)
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(command->name), QLatin1String(command->synopsis),
                         QLatin1String(command->summary));
    text += QStringLiteral("\n"
                           "Exit status: 0 done; 1 a file cannot be read or written or is not\n"
                           "a data file, or a port cannot be opened; 2 wrong arguments or a\n"
                           "refused channel table; 3 a radio transfer failed; 4 the radio,\n"
                           "read back after write --verify, holds other data than was sent.\n");
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    if (args.isEmpty())
        return UsageError(QStringLiteral("no command given"), programUsage());
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        WriteOut(programUsage().toUtf8());
        return ExitOk;
    }
    for (const Command* command : commands)
        if (name == QLatin1String(command->name))
            return command->run(args);
    return UsageError(QStringLiteral("unknown command \"%1\"").arg(name), programUsage());
}
