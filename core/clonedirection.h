#pragma once

namespace kvm2 {

/// Which way a clone transfer moves the radio's memory.
enum class CloneDirection { Read, Write };

} // namespace kvm2
