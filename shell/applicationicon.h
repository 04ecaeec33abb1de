#pragma once

#include <QIcon>

namespace kvm2 {

/// The program's icon, a handheld radio, in every size it is drawn in (16 to 256 pixels).
QIcon ApplicationIcon();

} // namespace kvm2
