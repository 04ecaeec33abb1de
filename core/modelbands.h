#pragma once

#include <QString>
#include <QStringList>

namespace kvm2 {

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

/// Indices 4 and above are UHF models.
inline bool IsUhfModel(int modelIndex) {
    return modelIndex >= 4;
}

} // namespace kvm2
