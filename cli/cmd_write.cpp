#include "cli/transfer.h"

#include "comm/clonesession.h"
#include "comm/writeverify.h"
#include "core/texts.h"

#include <QDir>

namespace kvm2::cli {

namespace {

const char* const details =
    "Writes the channels and the settings row of IN.dat to the radio. Channels whose receive\n"
    "frequency lies outside the band the radio reports are sent empty, and channels whose\n"
    "transmit frequency lies outside are sent to transmit on their receive frequency (whole\n"
    "MHz are compared); the write names those channels on standard error when it completes.\n"
    "A write goes ahead only when the band in the radio's answer to the access code lies\n"
    "within 100-550 MHz; any other answer counts as a failed step.\n"
    "With no programmed channel the radio is set to VFO mode.\n"
    "Once the port is open, and before anything is sent, the image of IN.dat is saved as a\n"
    "backup in the backup folder (the settings value BackupFolder, else KV-M2/Backups in the\n"
    "user's data folder) and its path goes to standard error; when it cannot be saved,\n"
    "nothing is sent (exit status 1).\n"
    "A write that fails after data went out warns that the radio may hold a mix of old and\n"
    "new channels and names the backup again.\n"
    "With --verify the radio is read back once the write has completed (with the same\n"
    "retries) and its channels and settings row are compared with what was sent, as fitted\n"
    "to its band: exit status 0 when they are the same, 4 when they differ (the channels\n"
    "that differ are named), 3 when the read back fails (the write completed all the same).\n"
    "\n" KVM2_RADIO_OPTIONS_HELP;

// Reads the radio back after a completed write and compares it with what was sent; the exit
// status of the whole write.
int Verify(const RadioArguments& radio, const RadioImage& sent, const BandFit& bandFit) {
    RadioImage readBack;
    const int status =
        RunTransfer(radio, QStringLiteral("verifying"),
                    [&readBack](CloneSession& session) { session.prepareRead(readBack); });
    const QStringList fitLines = BandFitMessages(bandFit, English);
    const auto writeFitLines = [&fitLines] {
        for (const QString& line : fitLines)
            WriteErr(line + QLatin1Char('\n'));
    };
    if (status != ExitOk) {
        WriteErr(QStringLiteral("kvm2-cli: %1\n").arg(LoadText(TextId::WriteNotVerified, English)));
        writeFitLines();
        return ExitTransfer;
    }
    const VerifyResult result = VerifyDifferences(sent, readBack);
    if (result.verified()) {
        WriteErr(LoadText(TextId::WriteVerified, English) + QLatin1Char('\n'));
        writeFitLines();
        return ExitOk;
    }
    WriteErr(QStringLiteral("Writing completed.\nkvm2-cli: %1\n")
                 .arg(LoadText(TextId::VerifyFoundDifferences, English)
                          .arg(VerifyDifferenceList(result, English))));
    writeFitLines();
    return ExitDiffers;
}

int runWrite(const QStringList& arguments) {
    CommandParser parser(WriteCommand, details);
    AddRadioOptions(parser);
    const QCommandLineOption verify(
        QStringLiteral("verify"),
        QStringLiteral("read the radio back after the write and compare it with what was sent"));
    parser.addOption(verify);
    parser.addPositionalArgument(QStringLiteral("IN.dat"),
                                 QStringLiteral("the data file to write to the radio"));
    if (const std::optional<int> done = parser.parse(arguments, 1, 1))
        return *done;
    RadioArguments radio;
    if (const int status = ParseRadioOptions(parser, radio); status != ExitOk)
        return status;
    RadioImage image;
    if (!LoadImage(parser.positionalArguments().front(), image))
        return ExitFailure;
    const GridFrequencies grid = ImageFrequencies(image);
    const RadioImage transferCopy = BuildTransferCopy(image, grid.rx);
    bool dataSent = false;
    BandFit bandFit;
    RadioImage sent;
    QString backup;
    const int status = RunTransfer(
        radio, QStringLiteral("writing"),
        [&](CloneSession& session) {
            session.prepareWrite(transferCopy, grid);
            // Every failure passes through a failed step; the session is gone once the
            // transfer has ended.
            QObject::connect(&session, &CloneSession::stepFailed, &session,
                             [&dataSent, &session] { dataSent = session.dataSent(); });
            QObject::connect(&session, &CloneSession::completed, &session, [&] {
                bandFit = session.bandFit();
                sent = session.transferCopy();
            });
        },
        [&] {
            // Without an earlier read the radio's own data is unknown: the data file's image
            // is kept instead, and the write does not go ahead without it. The port is open by
            // now, so a mistyped port leaves no backup behind.
            backup = SaveRadioBackup(image, BackupKind::BeforeWrite);
            return !backup.isEmpty();
        });
    if (status == ExitOk && parser.isSet(verify))
        return Verify(radio, sent, bandFit);
    if (status == ExitOk) {
        WriteErr(QStringLiteral("Writing completed.\n"));
        for (const QString& line : BandFitMessages(bandFit, English))
            WriteErr(line + QLatin1Char('\n'));
    } else if (status == ExitTransfer && dataSent)
        WriteErr(QStringLiteral("kvm2-cli: %1\n")
                     .arg(LoadText(TextId::MixedChannels, English)
                              .arg(QDir::toNativeSeparators(backup))));
    return status;
}

} // namespace

const Command WriteCommand = {"write", "--port PORT [--verify] IN.dat",
                              "write the configuration of a data file to the radio", runWrite};

} // namespace kvm2::cli
