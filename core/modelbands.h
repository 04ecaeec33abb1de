#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kvm2 {

/// The band every model's band lies within, whole MHz: no radio of the family receives or
/// transmits outside it.
constexpr int LowestBandMHz = 100;
constexpr int HighestBandMHz = 550;

/// Which entries of the model dialog's two lists stand for a model index.
struct ModelSelection {
    int modelEntry;    ///< 0 "KV-M2(VHF)", 1 "KV-M2(UHF)"
    int bandListIndex; ///< position in the band list of that model
};

/// The two model list entries.
QStringList ModelNames();

/// The list selections that show a model index (13-15 show as index 4's band).
ModelSelection SelectionForModelIndex(int modelIndex);

/// The model index that two list selections stand for; -1 means no selection.
int ModelIndexForSelection(int modelEntry, int bandListIndex);

/// The band texts the band list holds for a model entry (VHF: bands 1-4, else bands 5-13).
QStringList BandListForModel(int modelEntry, const QStringList& bandNames);

/// The band text a model index shows.
QString BandNameForModelIndex(int modelIndex, const QStringList& bandNames);

/// The model index 0-12 that a model byte 0xF0-0xFC names; none for any other byte (a fresh
/// image's 0xFF among them).
std::optional<int> ModelIndexOfByte(std::uint8_t modelByte);

/// A model byte as shown to the user: its model index, or "unknown (0xFF)" with the byte.
QString ModelByteText(std::uint8_t modelByte);

/// Indices 4 and above are UHF models.
inline bool IsUhfModel(int modelIndex) {
    return modelIndex >= 4;
}

} // namespace kvm2
