#include "comm/portprobe.h"

#include "comm/portslots.h"
#include "comm/serialtransport.h"

namespace kvm2 {

namespace {

constexpr int HoldMs = 200;

} // namespace

PortProbe::PortProbe(Transport* transport, QObject* parent)
    : QObject(parent), transport_(transport ? transport : new SerialTransport) {
    transport_->setParent(this);
    hold_.setSingleShot(true);
    hold_.setInterval(HoldMs);
    connect(&hold_, &QTimer::timeout, this, [this] {
        transport_->close();
        report(!linkLost_);
    });
    connect(transport_, &Transport::errorOccurred, this, [this] { linkLost_ = true; });
}

void PortProbe::probe(int slot) {
    begin(slot, slot);
}

void PortProbe::probeAll() {
    begin(1, PortSlotCount);
}

void PortProbe::begin(int first, int last) {
    if (isRunning())
        return;
    // One look at the machine's devices for the whole run.
    devices_.clear();
    for (const PortSlot& slot : PortSlots())
        devices_.append(slot.device);
    current_ = first;
    last_ = last;
    probeCurrent();
}

void PortProbe::probeCurrent() {
    const QString device =
        current_ >= 1 && current_ <= devices_.size() ? devices_.at(current_ - 1) : QString();
    linkLost_ = false;
    if (!device.isEmpty() && transport_->open(device, ProbeLine)) {
        if (transport_->write(QByteArrayLiteral("ATI1\r"))) {
            hold_.start();
            return;
        }
        transport_->close();
    }
    // Reported from the event loop, so that results arrive one at a time in slot order
    // whether a slot failed at once or after its hold.
    QTimer::singleShot(0, this, [this] { report(false); });
}

void PortProbe::report(bool usable) {
    const int slot = current_;
    const bool more = current_ < last_;
    current_ = more ? current_ + 1 : 0;
    emit slotProbed(slot, usable);
    if (more)
        probeCurrent();
    else
        emit finished();
}

} // namespace kvm2
