#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kvm2::sim {

/// The radio's end of a pseudo-terminal; the PC side opens the slave device like a serial port.
class PtyLink : public QObject {
    Q_OBJECT
public:
    explicit PtyLink(QObject* parent = nullptr);
    ~PtyLink() override;

    /// Creates the pseudo-terminal; false with the system's reason when that fails.
    bool open(QString& errorText);

    /// The slave device, for example "/dev/pts/7".
    QString devicePath() const { return devicePath_; }

    void write(const QByteArray& bytes);

    /// Stops holding the slave open, so that peerGone() follows once the PC has closed it.
    void releaseSlave();

    /// Closes both ends; a PC that still has the port open sees the line hang up.
    void close();

signals:
    void received(const QByteArray& bytes);
    /// No one holds the slave open any longer (only after releaseSlave()).
    void peerGone();
    void failed(const QString& errorText);

private:
    void readAvailable();
    void writePending();

    int master_ = -1;
    int slave_ = -1;
    QString devicePath_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray outgoing_;
};

} // namespace kvm2::sim
