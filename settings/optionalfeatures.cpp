#include "settings/optionalfeatures.h"

#include "core/texts.h"

namespace kvm2 {

namespace {

constexpr int Row = ImageAddress::FeatureRow;
constexpr int SqByte = Row + 0x5;
constexpr int SqCopyByte = Row + 0x6;
constexpr int ModeByte = Row + 0x1;
constexpr int TimerByte = Row + 0x8;  // TOT high nibble, APO low nibble
constexpr int VoxByte = Row + 0x9;    // delay high nibble, gain low nibble
constexpr int ScanByte = Row + 0xA;   // scan mode, roger tone, VOX inhibit
constexpr int SwitchByte = Row + 0xB; // battery save, beep, channel display
constexpr int FirstMirroredColumn = 0x5;
constexpr int LastMirroredColumn = 0xB;

QStringList Numbers(int first, int last, const QString& unit = QString()) {
    QStringList entries;
    for (int n = first; n <= last; ++n)
        entries << QString::number(n) + unit;
    return entries;
}

QStringList Texts(std::initializer_list<TextId> ids, int language) {
    QStringList entries;
    for (const TextId id : ids)
        entries << LoadText(id, language);
    return entries;
}

int Bit(std::uint8_t byte, int bit) {
    return (byte >> bit) & 1;
}

// The stored value when it selects an entry, else the fallback entry.
int InRange(int value, int count, int fallback) {
    return value < count ? value : fallback;
}

void Update(RadioImage& image, int address, int keepMask, int value) {
    image.set(address, static_cast<std::uint8_t>(value | (image.at(address) & keepMask)));
}

} // namespace

QString FeatureTip(int feature, int language) {
    static constexpr TextId tips[FeatureCount] = {
        TextId::TipSqLevel,  TextId::TipBatterySave,    TextId::TipTot,
        TextId::TipScanMode, TextId::TipBeep,           TextId::TipRogerTone,
        TextId::TipApo,      TextId::TipWorkMode,       TextId::TipVoxGain,
        TextId::TipVoxDelay, TextId::TipChannelDisplay, TextId::TipVoxInhibit};
    return feature >= 0 && feature < FeatureCount ? LoadText(tips[feature], language) : QString();
}

QString FeatureLabel(int feature, int language) {
    switch (feature) {
    case SqLevel:
        return LoadText(TextId::SqLevel, language);
    case BatterySave:
        return LoadText(TextId::BatterySave, language);
    case Tot:
        return LoadText(TextId::Tot, language);
    case ScanMode:
        return LoadText(TextId::Scan, language) + LoadText(TextId::Mode, language);
    case Beep:
        return LoadText(TextId::Beep, language);
    case RogerTone:
        return LoadText(TextId::RogerTone, language);
    case Apo:
        return LoadText(TextId::Apo, language);
    case WorkMode:
        return LoadText(TextId::Mode, language);
    case VoxGain:
        return LoadText(TextId::VoxGain, language);
    case VoxDelay:
        return LoadText(TextId::VoxDelay, language);
    case ChannelDisplay:
        return LoadText(TextId::ChannelDisplay, language);
    case VoxInhibit:
        return LoadText(TextId::VoxInhibit, language);
    }
    return QString();
}

QStringList FeatureEntries(int feature, int language) {
    switch (feature) {
    case SqLevel:
        return Numbers(0, 9);
    case BatterySave:
    case Beep:
    case VoxInhibit:
        return Texts({TextId::Off, TextId::On}, language);
    case Tot:
        return QStringList{LoadText(TextId::Off, language)} +
               Numbers(1, 7, LoadText(TextId::Minutes, language));
    case ScanMode:
        return Texts({TextId::CarrierOperation, TextId::TimeOperation}, language);
    case RogerTone:
        return Texts({TextId::On, TextId::Off}, language);
    case Apo:
        return QStringList{LoadText(TextId::Off, language)} +
               Numbers(1, 15, LoadText(TextId::Hours, language));
    case WorkMode:
        return Texts({TextId::VfoMode, TextId::FrequencyMode, TextId::ChannelMode}, language);
    case VoxGain:
        return Numbers(1, 8);
    case VoxDelay:
        return Numbers(1, 4, LoadText(TextId::Seconds, language));
    case ChannelDisplay:
        return Texts({TextId::Alias, TextId::Frequency}, language);
    }
    return {};
}

FeatureSelections ReadFeatureSelections(const RadioImage& image) {
    FeatureSelections s{};
    const std::uint8_t timer = image.at(TimerByte);
    const std::uint8_t vox = image.at(VoxByte);
    const std::uint8_t scan = image.at(ScanByte);
    const std::uint8_t switches = image.at(SwitchByte);
    s[SqLevel] = InRange(image.at(SqByte), 10, 2);
    s[BatterySave] = Bit(switches, 0);
    s[Tot] = InRange(timer >> 4, 8, 3);
    s[ScanMode] = Bit(scan, 3);
    s[Beep] = Bit(switches, 1);
    s[RogerTone] = Bit(scan, 2);
    s[Apo] = timer & 0x0F;
    s[WorkMode] = InRange(image.at(ModeByte) & 0x03, 3, 0);
    s[VoxGain] = InRange(vox & 0x0F, 8, 2);
    s[VoxDelay] = InRange(vox >> 4, 4, 1);
    s[ChannelDisplay] = Bit(switches, 6);
    // The radio stores "inhibit" as a cleared bit.
    s[VoxInhibit] = 1 - Bit(scan, 5);
    return s;
}

void StoreFeatureSelections(RadioImage& image, const FeatureSelections& s) {
    image.set(SqByte, static_cast<std::uint8_t>(s[SqLevel]));
    image.set(SqCopyByte, static_cast<std::uint8_t>(s[SqLevel]));
    Update(image, SwitchByte, 0xFE, s[BatterySave]);
    Update(image, TimerByte, 0x0F, s[Tot] * 16);
    Update(image, ScanByte, 0xF7, s[ScanMode] * 8);
    Update(image, SwitchByte, 0xFD, s[Beep] * 2);
    Update(image, ScanByte, 0xFB, s[RogerTone] * 4);
    Update(image, TimerByte, 0xF0, s[Apo]);
    Update(image, ModeByte, 0xFC, s[WorkMode]);
    Update(image, VoxByte, 0xF0, s[VoxGain]);
    Update(image, VoxByte, 0x0F, s[VoxDelay] * 16);
    Update(image, SwitchByte, 0xBF, s[ChannelDisplay] * 64);
    Update(image, ScanByte, 0xDF, (1 - s[VoxInhibit]) * 32);
    for (int c = FirstMirroredColumn; c <= LastMirroredColumn; ++c)
        image.set(ImageAddress::FeatureMirrorRow + c, image.at(Row + c));
}

} // namespace kvm2
