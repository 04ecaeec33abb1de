/*
 * Carries POSIX signals out of the handler, where hardly any call is allowed, into the Qt event
 * loop. The handler writes the signal number as one byte to a pipe; a notifier on the read end
 * then runs drain(), which emits caught() for it. The descriptors are file-level because a handler
 * is given no object to work on.
 */
#include "sim/signalpipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kvm2::sim {

namespace {

// The handler may only touch a sig_atomic_t; there is one pipe per process.
int pipeRead = -1;
volatile std::sig_atomic_t pipeWrite = -1;

// The handler can interrupt code that is about to look at errno, so the value is put back after
// write().
extern "C" void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalPipe::SignalPipe(QObject* parent) : QObject(parent) {}

SignalPipe::~SignalPipe() {
    // The handlers stay installed; once the pipe is gone they write nowhere.
    const int writeEnd = pipeWrite;
    // Cleared before the close, so a signal arriving in between cannot write to a closed or reused
    // descriptor.
    pipeWrite = -1;
    if (writeEnd >= 0)
        ::close(writeEnd);
    if (pipeRead >= 0)
        ::close(pipeRead);
    pipeRead = -1;
}

bool SignalPipe::watch(std::initializer_list<int> signalNumbers, QString& errorText) {
    int fds[2];
    if (::pipe(fds) != 0) {
        errorText = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    pipeRead = fds[0];
    pipeWrite = fds[1];
    // Non-blocking on both ends: a full pipe must not stall the handler, and drain() reads until
    // nothing is left.
    for (const int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto* notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SignalPipe::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : signalNumbers) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            errorText = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    return true;
}

void SignalPipe::drain() {
    unsigned char byte = 0;
    while (::read(pipeRead, &byte, 1) == 1)
        emit caught(byte);
}

} // namespace kvm2::sim
