/*
 * Converts between a radio's model byte, its model index 0-12 and the pair of positions chosen in
 * the model dialog's two lists. The two direction tables are inverses of each other, so an index
 * turned into a selection and back comes out unchanged; an edit to one table needs the matching
 * edit in the other.
 */
#include "core/modelbands.h"

namespace kvm2 {

namespace {
constexpr int Vhf = 0;
constexpr int Uhf = 1;
constexpr int VhfBandCount = 4;
constexpr int HighestModelIndex = 12;
// Band list index of model indices 0-12.
constexpr int bandIndexOfModel[13] = {2, 0, 1, 3, 4, 7, 8, 6, 3, 5, 0, 1, 2};
// Model index of each band list position.
constexpr int vhfModelOfBand[4] = {1, 2, 0, 3};
constexpr int uhfModelOfBand[9] = {10, 11, 12, 8, 4, 9, 7, 5, 6};
} // namespace

QStringList ModelNames() {
    return {QStringLiteral("KV-M2(VHF)"), QStringLiteral("KV-M2(UHF)")};
}

ModelSelection SelectionForModelIndex(int modelIndex) {
    // Index 13, for example, gives UHF at band position 4, which converts back to 4 and not to 13.
    if (modelIndex < 0 || modelIndex > HighestModelIndex)
        return {Uhf, bandIndexOfModel[4]};
    return {IsUhfModel(modelIndex) ? Uhf : Vhf, bandIndexOfModel[modelIndex]};
}

int ModelIndexForSelection(int modelEntry, int bandListIndex) {
    // No selection (-1) and the last list position share the fallback: 3 for VHF, 6 for UHF.
    if (modelEntry == Vhf)
        return bandListIndex >= 0 && bandListIndex < 3 ? vhfModelOfBand[bandListIndex] : 3;
    return bandListIndex >= 0 && bandListIndex < 8 ? uhfModelOfBand[bandListIndex] : 6;
}

QStringList BandListForModel(int modelEntry, const QStringList& bandNames) {
    return modelEntry == Vhf ? bandNames.mid(0, VhfBandCount) : bandNames.mid(VhfBandCount);
}

QString BandNameForModelIndex(int modelIndex, const QStringList& bandNames) {
    const ModelSelection s = SelectionForModelIndex(modelIndex);
    return BandListForModel(s.modelEntry, bandNames).value(s.bandListIndex);
}

std::optional<int> ModelIndexOfByte(std::uint8_t modelByte) {
    const int index = modelByte & 0x0F;
    // The high nibble must be F: 0xF3 gives 3, while 0x03 gives none.
    if ((modelByte & 0xF0) != 0xF0 || index > HighestModelIndex)
        return std::nullopt;
    return index;
}

QString ModelByteText(std::uint8_t modelByte) {
    if (const std::optional<int> index = ModelIndexOfByte(modelByte))
        return QString::number(*index);
    // The inner text is upper-cased on its own so that the "0x" prefix stays lower case.
    return QStringLiteral("unknown (0x%1)")
        .arg(QStringLiteral("%1").arg(modelByte, 2, 16, QLatin1Char('0')).toUpper());
}

} // namespace kvm2
