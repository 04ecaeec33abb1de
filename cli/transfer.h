#pragma once

#include "cli/cli.h"
#include "comm/radiojob.h"
#include "storage/backups.h"

#include <QList>

#include <memory>

// The part of the read and write --help texts about what they share.
#define KVM2_RADIO_OPTIONS_HELP                                                                    \
    "PORT is a port slot 1-20, COM1-COM20 (the same slots) or a device path; kvm2-cli ports\n"     \
    "lists the slots.\n"                                                                           \
    "\n"                                                                                           \
    "Progress goes to standard error. A transfer that is given up is ended with \"DONE\".\n"

namespace kvm2::cli {

/// A port a radio command talks over.
struct RadioPort {
    QString device;   ///< what --port names
    QString portName; ///< the port as messages name it: "COM3" for a slot, else the path
};

/// The options every radio command takes.
struct RadioArguments {
    QList<RadioPort> ports; ///< every --port, in the order given
    int retries = 2;        ///< --retries
    QString logPath;        ///< --log, else the traffic log of the settings store
};

/// Adds --port (once, or as often as wanted with severalPorts), --retries and --log to a radio
/// command's options.
void AddRadioOptions(CommandParser& parser, bool severalPorts);
/// The radio options of a parsed command line, with the ports looked up: every --port with
/// severalPorts, else the last one given. ExitOk, or the exit
/// status after the problem has been reported: 2 for a usage error, 1 for a port that names
/// no device.
int ParseRadioOptions(const CommandParser& parser, RadioArguments& out, bool severalPorts);

/// A job on one of the ports, with the retries and the traffic log of the arguments (a log of
/// its own per port when there are several: "traffic-COM3.log" for "traffic.log"). Null, with
/// the reason reported, when the log cannot be opened.
std::unique_ptr<RadioJob> NewRadioJob(const RadioArguments& args, const RadioPort& port);
/// Opens a job's port; false, with the reason reported, when it cannot be opened.
bool OpenJobPort(RadioJob& job, bool namePort);
/// Begins every job whose port is open and runs them side by side on one event loop until
/// all have finished, with progress and messages on standard error: a bar for one job, a line
/// per port for several (their messages then name the port).
void RunJobs(const QList<RadioJob*>& jobs);

/// Saves the image as a backup and names the file on standard error: its path, or the empty
/// text with the reason reported.
QString SaveRadioBackup(const RadioImage& image, BackupKind kind);

} // namespace kvm2::cli
