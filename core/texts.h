#pragma once

#include <QString>

namespace kvm2 {

/// Language indices of the text table; any other index reads as English.
enum Language : int { English = 0, Chinese = 1 };

/// The text with id language * 1000 + baseId from the program's text table.
QString LoadText(int baseId, int language);

/// True when the table holds a text under this exact id.
bool HasText(int id);

} // namespace kvm2
