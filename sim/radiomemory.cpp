#include "sim/radiomemory.h"

#include "core/channelcodec.h"
#include "sim/simulatedradio.h"

#include <array>

namespace kvm2::sim {

namespace {

// Band of each model number; 13-15 have no band of their own and stand for model 4's.
constexpr std::array<BandLimits, 16> ModelBands = {{{1500, 1740},
                                                    {1360, 1500},
                                                    {1360, 1740},
                                                    {2160, 2230},
                                                    {4000, 4700},
                                                    {4500, 4900},
                                                    {4700, 6500},
                                                    {4500, 4700},
                                                    {4000, 4200},
                                                    {4400, 4800},
                                                    {3500, 3700},
                                                    {3500, 3900},
                                                    {3700, 3900},
                                                    {4000, 4700},
                                                    {4000, 4700},
                                                    {4000, 4700}}};

constexpr std::uint8_t DemoModelByte = 0xF4;

constexpr SquelchTone NoTone = SquelchTone::none();
constexpr SquelchTone Ctcss(int tenthsOfHz) {
    return SquelchTone::ctcss(tenthsOfHz);
}
constexpr SquelchTone Dcs(int code, bool inverted) {
    return SquelchTone::dcs(code, inverted);
}

struct DemoChannel {
    qint64 rx; // 10 Hz units
    qint64 tx;
    SquelchTone dec;
    SquelchTone enc;
    int power; // 0 low, 1 mid, 2 high
    bool wide;
    bool scan;
    int beatShift;
    bool bcl;
    bool vox;
    int option; // 0 off, 1 compander, 2 scrambler
    const char* name;
};

// A small business fleet: PMR446 for the crew, two amateur repeaters and a calling channel,
// site channels on business frequencies, and a GMRS repeater pair.
constexpr std::array<DemoChannel, DemoChannelCount> DemoChannels = {{
    {44600625, 44600625, NoTone, NoTone, 0, false, true, 0, true, false, 0, "PMR 1"},
    {44601875, 44601875, NoTone, NoTone, 0, false, true, 0, true, false, 0, "PMR 2"},
    {44603125, 44603125, Ctcss(885), Ctcss(885), 0, false, true, 0, true, false, 0, "PMR 3"},
    {44609375, 44609375, Dcs(023, false), Dcs(023, false), 0, false, false, 0, true, false, 0,
     "PMR 8"},
    {43920000, 43160000, NoTone, Ctcss(885), 2, true, true, 0, false, false, 0, "RPT-A"},
    {44410000, 44910000, Ctcss(1000), Ctcss(1000), 2, true, true, 0, false, false, 0, "RPT-B"},
    {43350000, 43350000, NoTone, NoTone, 1, true, true, 0, false, false, 0, "CALL"},
    {45113750, 45113750, Dcs(023, false), Dcs(023, false), 2, false, true, 0, true, false, 1,
     "SITE1"},
    {46103750, 46103750, Dcs(0754, true), Dcs(0754, true), 1, false, true, 0, true, false, 0,
     "YARD"},
    {46455000, 46455000, Ctcss(1273), Ctcss(1273), 2, false, true, 1, true, false, 2, "SECUR"},
    {45752500, 45752500, Ctcss(1567), Ctcss(1567), 0, false, false, 0, true, true, 0, "MAINT"},
    {46267500, 46767500, Ctcss(1413), Ctcss(1413), 2, true, true, 0, false, false, 0, "GMRS"},
}};

// Factory tuning of the demo set: power levels, then Max Deviation, QT and DQT deviation for
// Low/25K, High/25K, Low/12.5K and High/12.5K (narrow channels use about half the swing).
constexpr std::array<int, TuningCodeCount> DemoTuning = {210, 150, 70, 300, 300, 150, 150, 90,
                                                         90,  45,  45, 80,  80,  40,  40};

ChannelRecord record(const DemoChannel& c) {
    ChannelRecord r = NewChannelRecord(c.rx);
    r.txFreq = c.tx;
    r.decTone = c.dec;
    r.encTone = c.enc;
    r.txPower = c.power;
    r.wide = c.wide;
    r.scanAdd = c.scan;
    r.beatShift = c.beatShift;
    r.bclOn = c.bcl;
    r.voxOn = c.vox;
    r.option = c.option;
    r.name = QString::fromLatin1(c.name);
    return r;
}

} // namespace

BandLimits BandForModelByte(std::uint8_t modelByte) {
    return ModelBands.at(modelByte & 0x0F);
}

RadioImage DemoMemory() {
    RadioImage memory;
    InitImage(memory);
    memory.set(ImageAddress::ModelByte, DemoModelByte);
    memory.set(ImageAddress::BandFlag, memory.at(ImageAddress::BandFlag) | 0x01);
    for (int n = 1; n <= DemoChannelCount; ++n)
        EncodeChannel(memory, n, record(DemoChannels.at(n - 1)));
    for (int code = 0; code < TuningCodeCount; ++code) {
        const auto bytes = TuningValueBytes(code, DemoTuning.at(code));
        for (int i = 0; i < TuningSize(code); ++i)
            memory.set(TuningAddress(code) + i, bytes.at(i));
    }
    return memory;
}

} // namespace kvm2::sim
