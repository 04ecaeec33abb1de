/*
 * Starts the workspace over with a fresh image and then marks the chosen model in it; the marks
 * come last so that initialising cannot undo them.
 */
#include "settings/modelchange.h"

#include "core/appstate.h"
#include "core/modelbands.h"

namespace kvm2 {

void MakeModelImage(Workspace& workspace, int modelIndex) {
    workspace.resetBandLimits();
    workspace.initImage();
    RadioImage& image = workspace.image;
    image.set(ImageAddress::ModelByte, static_cast<std::uint8_t>(0xF0 | modelIndex));
    const std::uint8_t flag = image.at(ImageAddress::BandFlag);
    // The mask keeps the flag's other seven bits: 0x06 becomes 0x07 for UHF.
    image.set(ImageAddress::BandFlag,
              static_cast<std::uint8_t>((flag & 0xFE) | (IsUhfModel(modelIndex) ? 1 : 0)));
}

} // namespace kvm2
