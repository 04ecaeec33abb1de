#include "cli/cli.h"

namespace kvm2::cli {

namespace {

int runUnpack(const Arguments& args) {
    RadioImage image;
    if (!LoadImage(args.operands[0], image))
        return ExitFailure;
    return WriteWholeFile(args.operands[1], image.toByteArray()) ? ExitOk : ExitFailure;
}

} // namespace

const Command UnpackCommand = {
    "unpack",
    "IN.dat OUT.bin",
    2,
    false,
    "write the 4096 image bytes of a data file",
    "OUT.bin is replaced by the radio memory that IN.dat holds, 4096 bytes in address order.\n",
    runUnpack};

} // namespace kvm2::cli
