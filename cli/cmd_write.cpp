#include "cli/transfer.h"

#include "comm/clonesession.h"
#include "core/channelcodec.h"

namespace kvm2::cli {

namespace {

int runWrite(const Arguments& args) {
    RadioArguments radio;
    if (const int status = ParseRadioArguments(args, false, 1, radio); status != ExitOk)
        return status;
    RadioImage image;
    if (!LoadImage(radio.operands[0], image))
        return ExitFailure;
    // The frequency texts the channel grid would show for this image.
    GridFrequencies grid;
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelTexts texts = DecodeChannel(image, n, English).texts;
        grid.rx[n - 1] = texts[ColRx];
        grid.tx[n - 1] = texts[ColTx];
    }
    const RadioImage transferCopy = BuildTransferCopy(image, grid.rx);
    const int status = RunTransfer(radio, QStringLiteral("writing"), [&](CloneSession& session) {
        session.prepareWrite(transferCopy, grid);
    });
    if (status == ExitOk)
        WriteErr(QStringLiteral("Writing completed.\n"));
    return status;
}

} // namespace

const Command WriteCommand = {
    "write",
    "--port PORT IN.dat",
    -1,
    false,
    "write the configuration of a data file to the radio",
    "Writes the channels and the settings row of IN.dat to the radio. Channels whose receive\n"
    "frequency lies outside the band the radio reports are sent empty, and channels whose\n"
    "transmit frequency lies outside are sent to transmit on their receive frequency (whole\n"
    "MHz are compared). With no programmed channel the radio is set to VFO mode.\n"
    "\n" KVM2_RADIO_OPTIONS_HELP,
    runWrite};

} // namespace kvm2::cli
