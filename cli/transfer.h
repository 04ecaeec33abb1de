#pragma once

#include "cli/cli.h"
#include "storage/backups.h"

#include <functional>

namespace kvm2 {
class CloneSession;
}

// The part of the read and write --help texts about what they share.
#define KVM2_RADIO_OPTIONS_HELP                                                                    \
    "PORT is a port slot 1-20, COM1-COM20 (the same slots) or a device path; kvm2-cli ports\n"     \
    "lists the slots.\n"                                                                           \
    "\n"                                                                                           \
    "Progress goes to standard error. A transfer that is given up is ended with \"DONE\".\n"       \
    "Exit status: 0 the whole transfer completed; 1 a file, the port or the log cannot be\n"       \
    "opened; 2 wrong arguments; 3 a step failed (the message names it).\n"

namespace kvm2::cli {

/// The options every radio command takes.
struct RadioArguments {
    QString device;   ///< what --port names
    QString portName; ///< the port as messages name it: "COM3" for a slot, else the path
    int retries = 2;  ///< --retries
    QString logPath;  ///< --log, else the traffic log of the settings store
};

/// Adds --port, --retries and --log to a radio command's options.
void AddRadioOptions(CommandParser& parser);
/// The radio options of a parsed command line, with the port looked up. ExitOk, or the exit
/// status after the problem has been reported: 2 for a usage error, 1 for a port that names
/// no device.
int ParseRadioOptions(const CommandParser& parser, RadioArguments& out);

/// Runs a clone session that prepare() has set up on the device in an event loop, with
/// progress on standard error, retrying a failed step from the access code args.retries
/// times before cancelling. Once the port is open, and before anything is sent, beforeSending
/// (when given) may stop the transfer by returning false. ExitOk when the whole sequence
/// completed, ExitTransfer when it failed, ExitFailure when the port or the log cannot be
/// opened or beforeSending said no.
int RunTransfer(const RadioArguments& args, const QString& verb,
                const std::function<void(CloneSession&)>& prepare,
                const std::function<bool()>& beforeSending = {});

/// Saves the image as a backup and names the file on standard error: its path, or the empty
/// text with the reason reported.
QString SaveRadioBackup(const RadioImage& image, BackupKind kind);

} // namespace kvm2::cli
