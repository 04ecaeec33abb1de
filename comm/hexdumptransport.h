#pragma once

#include "comm/transport.h"

#include <QElapsedTimer>
#include <QFile>

namespace kvm2 {

/// Name of the settings value (under ProgramKeyPath()) that holds the traffic log's path.
QString TrafficLogValueName();
/// The traffic log's path from the settings store; empty when no log is wanted.
QString TrafficLogPath();

/// Passes everything through to an inner transport and appends all traffic, both ways, as
/// timestamped hex lines to a log file, so that a session in the field can be replayed later.
class HexDumpTransport : public Transport {
    Q_OBJECT
public:
    /// Takes ownership of inner. The log is appended to; see logOpen().
    HexDumpTransport(Transport* inner, const QString& logPath, QObject* parent = nullptr);

    /// False when the log file could not be opened; logError() says why.
    bool logOpen() const { return log_.isOpen(); }
    QString logError() const { return log_.errorString(); }

    bool open(const QString& device, const LineSettings& settings) override;
    void close() override;
    bool isOpen() const override;
    bool write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void clear(Buffers buffers) override;
    QString errorString() const override;
    OpenFailure openFailure() const override { return inner_->openFailure(); }
    Message openFailureMessage(const QString& portName) const override {
        return inner_->openFailureMessage(portName);
    }

private:
    void onInnerData();
    void onInnerError(const QString& message);
    void logLine(const QString& text);
    void logBytes(char direction, const QByteArray& bytes);

    Transport* inner_;
    QFile log_;
    QElapsedTimer clock_;
    // Bytes are taken from the inner transport as they arrive, so the log shows their arrival
    // time, and bytes later discarded by clear() are logged too.
    QByteArray received_;
};

} // namespace kvm2
