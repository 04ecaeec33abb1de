#pragma once

#include <QString>

namespace kvm2 {

/// Predefined registry roots; the program uses only the local machine root.
enum class RegRoot { LocalMachine };

/// The key under which the program keeps its values: "SoftWare\\ \\KV-M2", three components,
/// the middle one a single blank. Stored settings live there; the path must not change.
QString ProgramKeyPath();

/// A stored value as text; the empty text when the key or the value cannot be read.
/// Key path components (separated by backslashes) and value names compare without regard to
/// case. Without a registry the values live in a per-user INI file.
QString ReadRegValue(RegRoot root, const QString& keyPath, const QString& name);

/// Stores a value as text, creating the key when needed; true when it was stored.
bool WriteRegValue(RegRoot root, const QString& keyPath, const QString& name, const QString& text);

} // namespace kvm2
