#pragma once

#include <QString>

namespace kvm2 {

/// Predefined registry roots; the program keeps its values under the local machine root.
/// A standard user may not write there, so the local machine root falls back to the current
/// user's: a write that it refuses, or one to a value that the user's root already holds,
/// lands under the current user's root with the same key path and name, and a read takes the
/// user's value when there is one, else the machine's.
enum class RegRoot { LocalMachine, CurrentUser };

/// The key under which the program keeps its values: "SoftWare\\ \\KV-M2", three components,
/// the middle one a single blank. Stored settings live there; the path must not change.
QString ProgramKeyPath();

/// The environment variable that moves the registry roots for tests: when it names a key path,
/// each root is a subkey of that key under HKEY_CURRENT_USER ("LocalMachine", "CurrentUser"),
/// so a test run never reaches the program's real keys. Without a registry the tests
/// set the configuration folder (XDG_CONFIG_HOME) instead.
constexpr char RegistryRootVariable[] = "KVM2_REGISTRY_ROOT";

/// A stored value as text; the empty text when the key or the value cannot be read.
/// Key path components (separated by backslashes) and value names compare without regard to
/// case. Without a registry each root is a per-user INI file.
QString ReadRegValue(RegRoot root, const QString& keyPath, const QString& name);

/// Stores a value as text, creating the key when needed; true when it was stored.
bool WriteRegValue(RegRoot root, const QString& keyPath, const QString& name, const QString& text);

/// A value of the program's settings (under ProgramKeyPath() of the machine root, where the
/// current user's value is read first); the empty text when it is not set.
QString ReadProgramSetting(const QString& name);
/// Stores a value of the program's settings; true when it was stored.
bool WriteProgramSetting(const QString& name, const QString& text);

} // namespace kvm2
