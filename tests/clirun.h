#pragma once

// Runs the built kvm2-cli in a test: the including test defines KVM2_CLI_PATH.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kvm2::test {

/// What one kvm2-cli run left behind; exitCode stays -1 when it did not end normally.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs kvm2-cli with the arguments in a working folder and waits for it to end.
inline CliRun RunCli(const QString& workingDirectory, const QStringList& args,
                     int timeoutMs = 30000) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(KVM2_CLI_PATH), args);
    CliRun result;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("kvm2-cli did not finish normally");
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace kvm2::test
