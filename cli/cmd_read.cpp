#include "cli/transfer.h"

#include "comm/clonesession.h"

namespace kvm2::cli {

namespace {

int runRead(const Arguments& args) {
    RadioArguments radio;
    if (const int status = ParseRadioArguments(args, true, 0, radio); status != ExitOk)
        return status;
    RadioImage image;
    if (radio.base.isEmpty())
        InitImage(image);
    else if (!LoadImage(radio.base, image))
        return ExitFailure;
    const int status = RunTransfer(radio, QStringLiteral("reading"),
                                   [&image](CloneSession& session) { session.prepareRead(image); });
    if (status != ExitOk)
        return status;
    // Saved before OUT.dat, so the radio's data is kept even when that file cannot be written;
    // a failed backup leaves the read as good as it was.
    SaveRadioBackup(image, BackupKind::Read);
    if (!SaveImage(radio.output, image))
        return ExitFailure;
    WriteErr(QStringLiteral("Reading completed: %1\n").arg(radio.output));
    return ExitOk;
}

} // namespace

const Command ReadCommand = {
    "read",
    "--port PORT [--base IN.dat] -o OUT.dat",
    -1,
    false,
    "read the radio's configuration into a data file",
    "Reads the 128 channels and the settings rows 0xE90-0xECF from the radio into the image of\n"
    "IN.dat (--base), or of a new unprogrammed radio, and saves it as OUT.dat; every other byte\n"
    "keeps the value it has there. OUT.dat is written only when the whole read completed.\n"
    "The image read is also saved as a backup in the backup folder (the settings value\n"
    "BackupFolder, else KV-M2/Backups in the user's data folder); its path goes to standard\n"
    "error.\n"
    "\n"
    "  --base IN.dat         the image the read goes into\n"
    "  -o, --output OUT.dat  the data file to write (required)\n"
    "\n" KVM2_RADIO_OPTIONS_HELP,
    runRead};

} // namespace kvm2::cli
