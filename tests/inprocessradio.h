#pragma once

// The simulated radio behind a transport in the test's own process: what a session sends
// reaches the radio at once and its answers come back through the event loop, without a
// pseudo-terminal and without the pace of the wire. For the protocol paths whose timing does
// not matter; the paced simulator on a pty covers those whose timing does.

#include "faketransport.h"

#include "sim/radioline.h"
#include "sim/simulatedradio.h"

#include <QTimer>

#include <memory>

namespace kvm2::test {

class InProcessRadio : public FakeTransport {
public:
    InProcessRadio(const RadioImage& memory, const sim::RadioSettings& settings, bool echo = false)
        : settings_(settings), echo_(echo) {
        radio_ = std::make_unique<sim::SimulatedRadio>(memory, settings_);
        line_ = newLine();
    }

    /// The radio's memory now.
    const RadioImage& memory() const { return radio_->memory(); }

    bool write(const QByteArray& bytes) override {
        if (!FakeTransport::write(bytes))
            return false;
        for (const sim::Transmission& transmission : line_->receive(bytes, 0)) {
            if (transmission.kind == sim::Transmission::Kind::HangUp) {
                hangUp();
                return true;
            }
            if (transmission.kind == sim::Transmission::Kind::Bytes)
                QTimer::singleShot(0, this, [this, answer = transmission.bytes] {
                    if (isOpen())
                        receive(answer);
                });
        }
        return true;
    }

private:
    std::unique_ptr<sim::RadioLine> newLine() {
        sim::LineSettings line;
        line.byteTimeNs = 0;
        line.echo = echo_;
        return std::make_unique<sim::RadioLine>(*radio_, line);
    }

    // As a radio that was switched off and on again: its memory stays, its session is gone.
    void hangUp() {
        settings_.fault = sim::Fault::None;
        radio_ = std::make_unique<sim::SimulatedRadio>(radio_->memory(), settings_);
        line_ = newLine();
        QTimer::singleShot(0, this, [this] { dropLink(QStringLiteral("The radio hung up.")); });
    }

    sim::RadioSettings settings_;
    bool echo_;
    std::unique_ptr<sim::SimulatedRadio> radio_;
    std::unique_ptr<sim::RadioLine> line_;
};

} // namespace kvm2::test
