#include "core/modelbands.h"

namespace kvm2 {

namespace {
constexpr int Vhf = 0;
constexpr int Uhf = 1;
constexpr int VhfBandCount = 4;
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
    if (modelIndex < 0 || modelIndex > 12)
        return {Uhf, bandIndexOfModel[4]};
    return {IsUhfModel(modelIndex) ? Uhf : Vhf, bandIndexOfModel[modelIndex]};
}

int ModelIndexForSelection(int modelEntry, int bandListIndex) {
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

} // namespace kvm2
