#pragma once

#include "core/textid.h"

#include <QString>
#include <QStringList>

namespace kvm2 {

/// Language indices of the text table; any other index reads as English.
enum Language : int { English = 0, Chinese = 1 };

/// A text of the program's text table in a language.
QString LoadText(TextId id, int language);

/// A text of the table with its placeholders %1-%9 filled in one pass, so that a value that
/// holds a placeholder itself stays as it is; a placeholder without a value stays too.
QString FormatText(TextId id, int language, const QStringList& values);

/// The text with its control characters (C0, DEL, C1) written as \xNN, for a message that
/// quotes input, so that a file's bytes cannot steer the terminal or hide in a report.
QString VisibleText(const QString& text);

/// True when the table holds a text under this exact id.
bool HasText(int id);

} // namespace kvm2
