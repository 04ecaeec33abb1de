#pragma once

#include "cli/cli.h"
#include "comm/radiojob.h"
#include "storage/backups.h"

#include <QList>

#include <memory>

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
    int language = English; ///< the language of the messages
};

/// Adds --port (once, or as often as wanted with severalPorts), --retries and --log to a radio
/// command's options.
void AddRadioOptions(CommandParser& parser, bool severalPorts);
/// The radio options of a parsed command line, with the ports looked up: every --port with
/// severalPorts, else the last one given, and the language of the messages. ExitOk, or the exit
/// status after the problem has been reported: 2 for a usage error, 1 for a port that names
/// no device.
int ParseRadioOptions(const CommandParser& parser, RadioArguments& out, bool severalPorts);

/// A job on one of the ports, with the retries and the traffic log of the arguments (a log of
/// its own per port when there are several: "traffic-COM3.log" for "traffic.log"). Null, with
/// the reason reported, when the log cannot be opened.
std::unique_ptr<RadioJob> NewRadioJob(const RadioArguments& args, const RadioPort& port);
/// Opens a job's port; false, with the reason reported, when it cannot be opened.
bool OpenJobPort(RadioJob& job, bool namePort, int language);
/// Reads the radio of the first port into the image (its channels and settings rows; every
/// other byte stays); ExitOk, or the exit status once the failure is reported.
int ReadFromRadio(const RadioArguments& radio, RadioImage& image, int language);
/// Begins every job whose port is open and runs them side by side on one event loop until
/// all have finished, with progress and messages on standard error: a bar for one job, a line
/// per port for several (their messages then name the port), in the language.
void RunJobs(const QList<RadioJob*>& jobs, int language);

/// Saves the image as a backup and names the file on standard error: its path, or the empty
/// text with the reason reported in the language.
QString SaveRadioBackup(const RadioImage& image, BackupKind kind, int language);

} // namespace kvm2::cli
