#pragma once

namespace kvm2 {

class Transport;

/// The transport the program's windows talk to the radio over: a serial port, with all its
/// traffic logged when the settings value TrafficLog names a log file that can be opened.
Transport* NewRadioTransport();

} // namespace kvm2
