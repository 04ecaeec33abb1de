#include "comm/transport.h"

#include "core/texts.h"

namespace kvm2 {

QString LineSettings::text() const {
    const char parityLetter = parity == Parity::Even ? 'E' : parity == Parity::Odd ? 'O' : 'N';
    return QStringLiteral("%1 %2%3%4")
        .arg(baudRate)
        .arg(dataBits)
        .arg(QLatin1Char(parityLetter))
        .arg(stopBits);
}

QString OpenFailureMessage(const Transport& transport, const QString& portName, int language) {
    if (transport.openFailure() == Transport::OpenFailure::InUse)
        return LoadText(TextId::PortInUse, language).arg(portName);
    return transport.errorString();
}

} // namespace kvm2
