#include "comm/transport.h"

namespace kvm2 {

QString LineSettings::text() const {
    const char parityLetter = parity == Parity::Even ? 'E' : parity == Parity::Odd ? 'O' : 'N';
    return QStringLiteral("%1 %2%3%4")
        .arg(baudRate)
        .arg(dataBits)
        .arg(QLatin1Char(parityLetter))
        .arg(stopBits);
}

Message Transport::openFailureMessage(const QString& portName) const {
    if (openFailure() == OpenFailure::InUse)
        return Message(TextId::PortInUse, {portName});
    return Message(TextId::PortNotOpened, {errorString(), portName});
}

} // namespace kvm2
