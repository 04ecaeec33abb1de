#include "cli/cli.h"

#include "core/texts.h"

#include <QCoreApplication>

#include <array>

using namespace kvm2;
using namespace kvm2::cli;

namespace {

const std::array<const Command*, 5> commands = {&PackCommand, &UnpackCommand, &ExportCommand,
                                                &ImportCommand, &InfoCommand};

const QLatin1String languageOperand(" [--lang en|zh]");

QString synopsis(const Command& command) {
    return QStringLiteral("%1 %2%3").arg(QLatin1String(command.name),
                                         QLatin1String(command.operands),
                                         command.takesLanguage ? languageOperand : QLatin1String());
}

QString programUsage() {
    QString text = QStringLiteral("Usage: kvm2-cli COMMAND ARGUMENTS...\n"
                                  "       kvm2-cli COMMAND --help\n"
                                  "\n"
                                  "Commands:\n");
    for (const Command* command : commands)
        text += QStringLiteral("  %1\n      %2\n")
                    .arg(synopsis(*command), QLatin1String(command->summary));
    text += QStringLiteral("\n"
                           "Exit status: 0 done; 1 a file cannot be read or written or is not\n"
                           "a data file; 2 wrong arguments or a refused channel table.\n");
    return text;
}

QString commandUsage(const Command& command) {
    QString summary = QLatin1String(command.summary);
    summary[0] = summary[0].toUpper();
    return QStringLiteral("Usage: kvm2-cli %1\n\n%2.\n\n%3")
        .arg(synopsis(command), summary, QLatin1String(command.details));
}

int usageError(const QString& message, const QString& usage) {
    WriteErr(QStringLiteral("kvm2-cli: %1\n\n%2").arg(message, usage));
    return ExitUsage;
}

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

int runCommand(const Command& command, const QStringList& args) {
    const QString usage = commandUsage(command);
    for (const QString& arg : args)
        if (isHelp(arg)) {
            WriteOut(usage.toUtf8());
            return ExitOk;
        }

    const QLatin1String langOption("--lang");
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (command.takesLanguage &&
            (arg == langOption || arg.startsWith(langOption + QLatin1Char('=')))) {
            QString value;
            if (arg != langOption)
                value = arg.mid(langOption.size() + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return usageError(QStringLiteral("--lang needs a value, en or zh"), usage);
            if (value == QLatin1String("en"))
                parsed.language = English;
            else if (value == QLatin1String("zh"))
                parsed.language = Chinese;
            else
                return usageError(QStringLiteral("--lang takes en or zh, not \"%1\"").arg(value),
                                  usage);
        } else if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            return usageError(
                QStringLiteral("%1: unknown option \"%2\"").arg(QLatin1String(command.name), arg),
                usage);
        } else {
            parsed.operands.append(arg);
        }
    }
    if (parsed.operands.size() != command.operandCount)
        return usageError(QStringLiteral("%1 takes %2 file names, not %3")
                              .arg(QLatin1String(command.name))
                              .arg(command.operandCount)
                              .arg(parsed.operands.size()),
                          usage);
    return command.run(parsed);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"), programUsage());
    const QString name = args.takeFirst();
    if (isHelp(name)) {
        WriteOut(programUsage().toUtf8());
        return ExitOk;
    }
    for (const Command* command : commands)
        if (name == QLatin1String(command->name))
            return runCommand(*command, args);
    return usageError(QStringLiteral("unknown command \"%1\"").arg(name), programUsage());
}
