#pragma once

// A transport without a device, for the paths of the communication code that a simulated
// radio cannot reach: ports that will not open, links that drop.

#include "comm/transport.h"

#include <QList>

namespace kvm2::test {

class FakeTransport : public Transport {
public:
    using Transport::Transport;

    // What the code under test did.
    QList<QByteArray> written;
    QStringList opened; ///< device of each successful open
    LineSettings lastSettings;
    int closes = 0;

    // How the fake behaves.
    bool openSucceeds = true;
    QString openError = QStringLiteral("No such file or directory");
    OpenFailure failure = OpenFailure::Other;

    /// Bytes from the "device".
    void receive(const QByteArray& bytes) {
        received_ += bytes;
        emit dataArrived();
    }
    /// The link drops, as a serial transport reports it.
    void dropLink(const QString& message) {
        open_ = false;
        emit errorOccurred(message);
    }

    bool open(const QString& device, const LineSettings& settings) override {
        close();
        if (!openSucceeds)
            return false;
        open_ = true;
        opened.append(device);
        lastSettings = settings;
        return true;
    }
    void close() override {
        if (open_)
            ++closes;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& bytes) override {
        if (!open_)
            return false;
        written.append(bytes);
        return true;
    }
    qint64 bytesAvailable() const override { return received_.size(); }
    QByteArray readAll() override {
        QByteArray bytes;
        bytes.swap(received_);
        return bytes;
    }
    void clear(Buffers) override { received_.clear(); }
    QString errorString() const override { return open_ ? QString() : openError; }
    OpenFailure openFailure() const override {
        return open_ || openSucceeds ? OpenFailure::None : failure;
    }

private:
    bool open_ = false;
    QByteArray received_;
};

} // namespace kvm2::test
