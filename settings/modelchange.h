#pragma once

namespace kvm2 {

class Workspace;

/// The configuration of a newly chosen model: band limits reset, a fresh image, the model byte
/// 0xF0 | index and bit 0 of the band flag (1 for UHF). The shadow copy is left as it is, so
/// the new image counts as a change.
void MakeModelImage(Workspace& workspace, int modelIndex);

} // namespace kvm2
