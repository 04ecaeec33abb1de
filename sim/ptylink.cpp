#include "sim/ptylink.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

namespace kvm2::sim {

namespace {

// What the radio has sent while no one reads the slave piles up in the pty; beyond this the
// PC is not listening and the bytes are dropped, as they would be on a wire.
constexpr qsizetype MaxOutgoing = 64 * 1024;

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyLink::PtyLink(QObject* parent) : QObject(parent) {}

PtyLink::~PtyLink() {
    close();
}

bool PtyLink::open(QString& errorText) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        errorText = systemError("openpty");
        return false;
    }
    char name[256];
    termios settings{};
    const bool ok =
        ::ttyname_r(slave_, name, sizeof name) == 0 && ::tcgetattr(slave_, &settings) == 0;
    if (ok) {
        // Start as the radio's own port would be set: raw bytes at 2400 baud, 8N2.
        ::cfmakeraw(&settings);
        settings.c_cflag |= CSTOPB | CLOCAL | CREAD;
        ::cfsetispeed(&settings, B2400);
        ::cfsetospeed(&settings, B2400);
    }
    if (!ok || ::tcsetattr(slave_, TCSANOW, &settings) != 0 ||
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0 ||
        ::fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(slave_, F_SETFD, FD_CLOEXEC) != 0) {
        errorText = systemError("pseudo-terminal setup");
        close();
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(name);
    // The slave fd stays open here: with no holder of the slave left, reads on the master fail
    // with EIO at once and for good, and the PC closes its port after every exchange.
    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyLink::readAvailable);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyLink::writePending);
    return true;
}

void PtyLink::write(const QByteArray& bytes) {
    if (master_ < 0)
        return;
    outgoing_ += bytes;
    if (outgoing_.size() > MaxOutgoing)
        outgoing_.clear();
    writePending();
}

void PtyLink::writePending() {
    while (!outgoing_.isEmpty()) {
        const ssize_t n = ::write(master_, outgoing_.constData(), size_t(outgoing_.size()));
        if (n > 0) {
            outgoing_.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0 && errno == EIO) {
            // No one on the slave side: nothing to deliver to.
            outgoing_.clear();
            break;
        }
        const QString error = systemError("write to the pseudo-terminal");
        outgoing_.clear();
        emit failed(error);
        break;
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(!outgoing_.isEmpty());
}

void PtyLink::readAvailable() {
    QByteArray bytes;
    bool gone = false;
    QString error;
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n == 0 || errno == EIO)
            gone = true;
        else
            error = systemError("read from the pseudo-terminal");
        // Either way the master stays unreadable: stop watching it rather than spin.
        readNotifier_->setEnabled(false);
        break;
    }
    if (!bytes.isEmpty())
        emit received(bytes);
    if (gone)
        emit peerGone();
    else if (!error.isEmpty())
        emit failed(error);
}

void PtyLink::releaseSlave() {
    if (slave_ >= 0)
        ::close(slave_);
    slave_ = -1;
}

void PtyLink::close() {
    // Closing may come from inside a notifier's own signal (a hang-up decided on a read).
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = nullptr;
    writeNotifier_ = nullptr;
    releaseSlave();
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
    outgoing_.clear();
}

} // namespace kvm2::sim
