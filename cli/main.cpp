#include "cli/cli.h"

#include <QCoreApplication>

#include <array>

using namespace kvm2;
using namespace kvm2::cli;

namespace {

const std::array<const Command*, 11> commands = {
    &PackCommand, &UnpackCommand, &ExportCommand,   &ImportCommand, &InfoCommand, &PortsCommand,
    &ReadCommand, &WriteCommand,  &SettingsCommand, &ModelCommand,  &DiffCommand};

QString programUsage(int language) {
    QString text = LoadText(TextId::CliProgramUsage, language) + QLatin1Char('\n');
    for (const Command* command : commands)
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(command->name), QLatin1String(command->synopsis),
                         LoadText(command->summary, language));
    return text + QLatin1Char('\n') + LoadText(TextId::CliProgramExitStatus, language) +
           QLatin1Char('\n');
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The options before the command are the program's own; everything from the command's name
    // on is the command's.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({HelpOption(), LanguageOption(), version});
    const QStringList line = QCoreApplication::arguments();
    const bool parsed = parser.parse(line);
    const LanguageChoice choice = ChooseLanguage(parser);
    const int language = choice.language;

    if (parser.isSet(HelpOption())) {
        WriteOut(programUsage(language).toUtf8());
        return ExitOk;
    }
    if (!parsed)
        return UsageError(ParseFault(parser, line, language), programUsage(language));
    if (parser.isSet(version))
        return PrintResult(QByteArrayLiteral("kvm2-cli " KVM2_VERSION "\n"), language);
    QStringList args = parser.positionalArguments();
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    for (const Command* command : commands) {
        if (name != QLatin1String(command->name))
            continue;
        // A --lang before the command is the command's, which reports a wrong one with its
        // own usage; one after the command's name wins.
        const QCommandLineOption languageOption = LanguageOption();
        if (parser.isSet(languageOption))
            args.prepend(QStringLiteral("--%1=%2").arg(languageOption.names().front(),
                                                       parser.value(languageOption)));
        return command->run(args);
    }
    if (!choice.valid)
        return UsageError(
            LoadText(TextId::CliLanguageValue, language).arg(parser.value(LanguageOption())),
            programUsage(language));
    if (name.isEmpty())
        return UsageError(LoadText(TextId::CliNoCommand, language), programUsage(language));
    return UsageError(LoadText(TextId::CliUnknownCommand, language).arg(name),
                      programUsage(language));
}
