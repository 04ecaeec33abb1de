#pragma once

#include "core/textid.h"

#include <QString>

namespace kvm2 {

/// Language indices of the text table; any other index reads as English.
enum Language : int { English = 0, Chinese = 1 };

/// A text of the program's text table in a language.
QString LoadText(TextId id, int language);

/// True when the table holds a text under this exact id.
bool HasText(int id);

} // namespace kvm2
