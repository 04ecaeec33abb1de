#pragma once

#include "core/radioimage.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kvm2 {

/// The radio-wide settings of the optional-features window, in the order it reads and writes
/// them. The first eleven are lists; VoxInhibit is a check box.
enum Feature : int {
    SqLevel,
    BatterySave,
    Tot,
    ScanMode,
    Beep,
    RogerTone,
    Apo,
    WorkMode,
    VoxGain,
    VoxDelay,
    ChannelDisplay,
    VoxInhibit,
    FeatureCount
};

constexpr int FeatureListCount = VoxInhibit;

/// One selection per feature: a list's selected index; 1 checked, 0 unchecked for VoxInhibit.
using FeatureSelections = std::array<int, FeatureCount>;

/// The caption of a feature's label (the check box's own caption for VoxInhibit).
QString FeatureLabel(int feature, int language);

/// What a feature does, for the tooltip of its label and list: the captions are terse.
QString FeatureTip(int feature, int language);

/// A feature's list entries in order; VoxInhibit gives "Off" and "On" for unchecked and checked.
QStringList FeatureEntries(int feature, int language);

/// The selections an image shows; a stored value outside a list's range selects its fallback.
FeatureSelections ReadFeatureSelections(const RadioImage& image);

/// Writes every selection into the settings row, leaving the bits no feature owns, then copies
/// 0xE95-0xE9B to the mirror row 0xEB5-0xEBB.
void StoreFeatureSelections(RadioImage& image, const FeatureSelections& selections);

} // namespace kvm2
