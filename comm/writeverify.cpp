#include "comm/writeverify.h"

#include "core/channelcodec.h"
#include "storage/regkeys.h"

#include <QStringList>

namespace kvm2 {

namespace {

constexpr int SettingsRowLength = 16;

bool SameBytes(const RadioImage& a, const RadioImage& b, int address, int count) {
    for (int k = 0; k < count; ++k)
        if (a.at(address + k) != b.at(address + k))
            return false;
    return true;
}

} // namespace

VerifyResult VerifyDifferences(const RadioImage& sent, const RadioImage& readBack) {
    VerifyResult result;
    for (int n = 1; n <= ChannelCount; ++n)
        if (!SameBytes(sent, readBack, ChannelAddress(n), ChannelRecordSize))
            result.channels.append(n);
    result.settingsDiffer = !SameBytes(sent, readBack, ImageAddress::FeatureRow, SettingsRowLength);
    return result;
}

Message VerifyDifferenceList(const VerifyResult& result) {
    Message channels;
    if (!result.channels.isEmpty()) {
        QStringList numbers;
        for (const int n : result.channels)
            numbers.append(QString::number(n));
        channels = Message(result.channels.size() == 1 ? TextId::OneDifferingChannel
                                                       : TextId::DifferingChannels,
                           {numbers.join(QStringLiteral(", "))});
    }
    if (!result.settingsDiffer)
        return channels;
    const Message settings(TextId::DifferingSettings);
    return channels.isEmpty() ? settings : Message(TextId::SemicolonPair, {channels, settings});
}

QString VerifyWriteValueName() {
    return QStringLiteral("VerifyWrite");
}

bool VerifyWriteSetting() {
    return ReadProgramSetting(VerifyWriteValueName()).trimmed() != QLatin1String("0");
}

void StoreVerifyWriteSetting(bool verify) {
    // A settings store that cannot be written keeps the old choice; nothing to tell the user.
    WriteProgramSetting(VerifyWriteValueName(), verify ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace kvm2
