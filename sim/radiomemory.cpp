#include "sim/radiomemory.h"

#include "core/channelcodec.h"
#include "core/texts.h"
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

struct DemoChannel {
    const char* rx;
    const char* tx;
    const char* dec;
    const char* enc;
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
    {"446.00625", "446.00625", "None", "None", 0, false, true, 0, true, false, 0, "PMR 1"},
    {"446.01875", "446.01875", "None", "None", 0, false, true, 0, true, false, 0, "PMR 2"},
    {"446.03125", "446.03125", "88.5", "88.5", 0, false, true, 0, true, false, 0, "PMR 3"},
    {"446.09375", "446.09375", "D023N", "D023N", 0, false, false, 0, true, false, 0, "PMR 8"},
    {"439.20000", "431.60000", "None", "88.5", 2, true, true, 0, false, false, 0, "RPT-A"},
    {"444.10000", "449.10000", "100.0", "100.0", 2, true, true, 0, false, false, 0, "RPT-B"},
    {"433.50000", "433.50000", "None", "None", 1, true, true, 0, false, false, 0, "CALL"},
    {"451.13750", "451.13750", "D023N", "D023N", 2, false, true, 0, true, false, 1, "SITE1"},
    {"461.03750", "461.03750", "D754I", "D754I", 1, false, true, 0, true, false, 0, "YARD"},
    {"464.55000", "464.55000", "127.3", "127.3", 2, false, true, 1, true, false, 2, "SECUR"},
    {"457.52500", "457.52500", "156.7", "156.7", 0, false, false, 0, true, true, 0, "MAINT"},
    {"462.67500", "467.67500", "141.3", "141.3", 2, true, true, 0, false, false, 0, "GMRS"},
}};

// Factory tuning of the demo set: power levels, then Max Deviation, QT and DQT deviation for
// Low/25K, High/25K, Low/12.5K and High/12.5K (narrow channels use about half the swing).
constexpr std::array<int, TuningCodeCount> DemoTuning = {210, 150, 70, 300, 300, 150, 150, 90,
                                                         90,  45,  45, 80,  80,  40,  40};

ChannelTexts texts(const DemoChannel& c) {
    ChannelTexts t;
    t[ColRx] = QString::fromLatin1(c.rx);
    t[ColTx] = QString::fromLatin1(c.tx);
    t[ColDec] = QString::fromLatin1(c.dec);
    t[ColEnc] = QString::fromLatin1(c.enc);
    t[ColPower] = ChannelWords::power(c.power, English);
    t[ColWide] = ChannelWords::wide(c.wide, English);
    t[ColScan] = ChannelWords::yesNo(c.scan, English);
    t[ColBeatShift] = ChannelWords::beatShift(c.beatShift, English);
    t[ColBcl] = ChannelWords::onOff(c.bcl, English);
    t[ColVox] = ChannelWords::onOff(c.vox, English);
    t[ColOption] = ChannelWords::option(c.option, English);
    t[ColName] = QString::fromLatin1(c.name);
    return t;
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
        EncodeChannel(memory, n, texts(DemoChannels.at(n - 1)), English);
    for (int code = 0; code < TuningCodeCount; ++code) {
        const auto bytes = TuningValueBytes(code, DemoTuning.at(code));
        for (int i = 0; i < TuningSize(code); ++i)
            memory.set(TuningAddress(code) + i, bytes.at(i));
    }
    return memory;
}

} // namespace kvm2::sim
