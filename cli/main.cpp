#include "cli/cli.h"

#include "core/channelcodec.h"
#include "core/texts.h"

#include <QCoreApplication>

#include <array>

using namespace kvm2;
using namespace kvm2::cli;

namespace {

const std::array<const Command*, 10> commands = {
    &PackCommand,  &UnpackCommand, &ExportCommand, &ImportCommand,   &InfoCommand,
    &PortsCommand, &ReadCommand,   &WriteCommand,  &SettingsCommand, &ModelCommand};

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
                           "a data file, or a port cannot be opened; 2 wrong arguments or a\n"
                           "refused channel table; 3 a radio transfer failed.\n");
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

enum class OptionValue { NoMatch, Found, Missing };

// An option with a value at args[i], as "--name VALUE" or "--name=VALUE"; i moves past the
// value. Missing when nothing follows "--name".
OptionValue takeOptionValue(const QStringList& args, qsizetype& i, QLatin1String name,
                            QString& value) {
    const QString& arg = args[i];
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return OptionValue::Found;
    }
    if (arg != name)
        return OptionValue::NoMatch;
    if (i + 1 >= args.size())
        return OptionValue::Missing;
    value = args[++i];
    return OptionValue::Found;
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

    Arguments parsed;
    if (command.operandCount < 0) {
        parsed.operands = args;
        parsed.usage = usage;
        return command.run(parsed);
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        OptionValue found = OptionValue::NoMatch;
        if (command.takesLanguage && (found = takeOptionValue(args, i, QLatin1String("--lang"),
                                                              value)) != OptionValue::NoMatch) {
            if (found == OptionValue::Missing)
                return usageError(QStringLiteral("--lang needs a value, en or zh"), usage);
            if (value == QLatin1String("en"))
                parsed.language = English;
            else if (value == QLatin1String("zh"))
                parsed.language = Chinese;
            else
                return usageError(QStringLiteral("--lang takes en or zh, not \"%1\"").arg(value),
                                  usage);
        } else if (command.takesFormat &&
                   (found = takeOptionValue(args, i, QLatin1String("--format"), value)) !=
                       OptionValue::NoMatch) {
            if (found == OptionValue::Missing)
                return usageError(QStringLiteral("--format needs a value, grid or chirp"), usage);
            if (value != QLatin1String("grid") && value != QLatin1String("chirp"))
                return usageError(
                    QStringLiteral("--format takes grid or chirp, not \"%1\"").arg(value), usage);
            parsed.chirpFormat = value == QLatin1String("chirp");
        } else if (command.takesImportOptions &&
                   (found = takeOptionValue(args, i, QLatin1String("--start"), value)) !=
                       OptionValue::NoMatch) {
            bool number = false;
            parsed.startChannel = value.toInt(&number);
            if (found == OptionValue::Missing || !number || parsed.startChannel < 1 ||
                parsed.startChannel > ChannelCount)
                return usageError(
                    QStringLiteral("--start takes a channel number 1-%1").arg(ChannelCount), usage);
        } else if (command.takesImportOptions && arg == QLatin1String("--strict")) {
            parsed.strict = true;
        } else if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            return usageError(
                QStringLiteral("%1: unknown option \"%2\"").arg(QLatin1String(command.name), arg),
                usage);
        } else {
            parsed.operands.append(arg);
        }
    }
    if ((parsed.startChannel > 0 || parsed.strict) && !parsed.chirpFormat)
        return usageError(QStringLiteral("--start and --strict go with --format chirp"), usage);
    if (parsed.operands.size() < command.operandCount ||
        (parsed.operands.size() > command.operandCount && !command.moreOperands))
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
