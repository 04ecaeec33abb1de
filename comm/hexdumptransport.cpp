/*
 * Wraps another transport and writes what passes through it to a text file, with the seconds since
 * construction in front of each line. Calls go on to the inner transport. Arriving bytes take a
 * detour: they are drained from it at once, logged, kept in received_ and only then announced, so
 * readers are served from that buffer. A log file that cannot be opened stops the logging but not
 * the traffic.
 */
#include "comm/hexdumptransport.h"

#include "storage/regkeys.h"

#include <QDateTime>

namespace kvm2 {

namespace {

constexpr int BytesPerLine = 16;

} // namespace

QString TrafficLogValueName() {
    return QStringLiteral("TrafficLog");
}

QString TrafficLogPath() {
    return ReadProgramSetting(TrafficLogValueName()).trimmed();
}

HexDumpTransport::HexDumpTransport(Transport* inner, const QString& logPath, QObject* parent)
    : Transport(parent), inner_(inner), log_(logPath) {
    // Makes this object the owner: Qt deletes the inner transport together with its parent.
    inner_->setParent(this);
    connect(inner_, &Transport::dataArrived, this, &HexDumpTransport::onInnerData);
    connect(inner_, &Transport::errorOccurred, this, &HexDumpTransport::onInnerError);
    clock_.start();
    // Appending keeps the logs of earlier runs; the header line marks where a new one starts.
    if (log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        logLine(QStringLiteral("# KV-M2 traffic log started %1; times in seconds, "
                               "> sent, < received")
                    .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)));
}

bool HexDumpTransport::open(const QString& device, const LineSettings& settings) {
    received_.clear();
    const bool opened = inner_->open(device, settings);
    logLine(opened ? QStringLiteral("open %1 %2").arg(device, settings.text())
                   : QStringLiteral("open %1 failed: %2").arg(device, inner_->errorString()));
    return opened;
}

void HexDumpTransport::close() {
    // Closing a port that is not open is normal, since CloneSession::open() closes before it
    // opens, and would only clutter the log.
    if (inner_->isOpen())
        logLine(QStringLiteral("close"));
    inner_->close();
    received_.clear();
}

bool HexDumpTransport::isOpen() const {
    return inner_->isOpen();
}

bool HexDumpTransport::write(const QByteArray& bytes) {
    // Logged before sending, so the bytes show up even if the write fails, and ahead of any answer
    // to them.
    logBytes('>', bytes);
    const bool written = inner_->write(bytes);
    if (!written)
        logLine(QStringLiteral("write failed: %1").arg(inner_->errorString()));
    return written;
}

qint64 HexDumpTransport::bytesAvailable() const {
    // Counts only what was already drained from the inner transport, which is exactly what
    // readAll() will return.
    return received_.size();
}

QByteArray HexDumpTransport::readAll() {
    QByteArray bytes;
    // Swapping hands over the bytes and empties the buffer in one step, so no byte is delivered
    // twice.
    bytes.swap(received_);
    return bytes;
}

void HexDumpTransport::clear(Buffers buffers) {
    logLine(buffers == Buffers::Both ? QStringLiteral("clear both") : QStringLiteral("clear"));
    // The drained bytes are dropped whichever buffers are named; otherwise old input would survive
    // here after the inner transport was cleared.
    received_.clear();
    inner_->clear(buffers);
}

QString HexDumpTransport::errorString() const {
    return inner_->errorString();
}

void HexDumpTransport::onInnerData() {
    const QByteArray bytes = inner_->readAll();
    if (bytes.isEmpty())
        return;
    // Logging comes before the signal because a handler may send the next frame at once, and the
    // log should keep the true order.
    logBytes('<', bytes);
    received_ += bytes;
    emit dataArrived();
}

void HexDumpTransport::onInnerError(const QString& message) {
    logLine(QStringLiteral("error %1").arg(message));
    emit errorOccurred(message);
}

void HexDumpTransport::logLine(const QString& text) {
    if (!log_.isOpen())
        return;
    // Milliseconds become seconds in a 10-character column: 1234 gives "1.234", padded on the
    // left.
    const QString stamp = QStringLiteral("%1").arg(clock_.elapsed() / 1000.0, 10, 'f', 3);
    log_.write((stamp + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
    // Flushing each line keeps the log up to date even if the program ends abruptly.
    log_.flush();
}

void HexDumpTransport::logBytes(char direction, const QByteArray& bytes) {
    for (qsizetype start = 0; start < bytes.size(); start += BytesPerLine) {
        const QByteArray chunk = bytes.mid(start, BytesPerLine);
        QString hex;
        QString ascii;
        for (const char c : chunk) {
            const auto byte = static_cast<unsigned char>(c);
            hex += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            ascii += byte >= 0x20 && byte < 0x7F ? QLatin1Char(c) : QLatin1Char('.');
        }
        logLine(QStringLiteral("%1%2  |%3|")
                    .arg(QLatin1Char(direction))
                    .arg(hex, -3 * BytesPerLine)
                    .arg(ascii));
    }
}

} // namespace kvm2
