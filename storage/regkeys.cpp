#include "storage/regkeys.h"

#include <optional>

#ifdef Q_OS_WIN

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

namespace kvm2 {

namespace {

// Query and set values, create and enumerate subkeys, notify, create link, read control: full
// access short of deleting the key or changing its owner and permissions.
constexpr REGSAM kKeyAccess = 0x2003F;
// A standard user may open keys of the local machine root for reading only.
constexpr REGSAM kReadAccess = KEY_READ;

HKEY RootHandle(RegRoot root) {
    return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// The predefined key and the path below it where a root's key path lives: the root itself, or
// for tests its subkey of the key that RegistryRootVariable names under the current user.
struct RootedKey {
    HKEY base;
    QString path;
};

QString RootName(RegRoot root) {
    return root == RegRoot::CurrentUser ? QStringLiteral("CurrentUser")
                                        : QStringLiteral("LocalMachine");
}

RootedKey Rooted(RegRoot root, const QString& keyPath) {
    const QString testRoot = qEnvironmentVariable(RegistryRootVariable);
    if (testRoot.isEmpty())
        return {RootHandle(root), keyPath};
    return {HKEY_CURRENT_USER,
            testRoot + QLatin1Char('\\') + RootName(root) + QLatin1Char('\\') + keyPath};
}

// The wide API keeps names and texts intact whatever the system's ANSI code page is; the
// registry holds them as UTF-16 anyway, so values written through the ANSI API read the same.
LPCWSTR Wide(const QString& text) {
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

// The value's type and bytes, whatever their length: the size first, then the bytes, and again
// when the value grew in between.
bool QueryValue(HKEY key, const QString& name, DWORD* type, std::vector<BYTE>* data) {
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, Wide(name), nullptr, type, nullptr, &size);
    while (status == ERROR_SUCCESS) {
        data->resize(size);
        DWORD filled = size;
        status = RegQueryValueExW(key, Wide(name), nullptr, type, data->data(), &filled);
        if (status == ERROR_SUCCESS) {
            data->resize(filled);
            return true;
        }
        if (status == ERROR_MORE_DATA) {
            size = filled;
            status = ERROR_SUCCESS;
        }
    }
    return false;
}

// The value under one root; none when that root does not hold it.
std::optional<QString> ReadRootValue(RegRoot root, const QString& keyPath, const QString& name) {
    const RootedKey rooted = Rooted(root, keyPath);
    HKEY key = nullptr;
    if (RegOpenKeyExW(rooted.base, Wide(rooted.path), 0, kReadAccess, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    const bool found = QueryValue(key, name, &type, &data);
    RegCloseKey(key);
    if (!found)
        return std::nullopt;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // Text may be stored with its terminator, without it, or with more after it.
        std::vector<wchar_t> text(data.size() / sizeof(wchar_t));
        if (!text.empty())
            std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
        const auto end = std::find(text.cbegin(), text.cend(), L'\0');
        return QString::fromWCharArray(text.data(), static_cast<qsizetype>(end - text.cbegin()));
    }
    case REG_DWORD: {
        DWORD number = 0;
        if (data.size() < sizeof(number))
            return QString();
        std::memcpy(&number, data.data(), sizeof(number));
        return QString::number(number);
    }
    default:
        return QString();
    }
}

bool WriteRootValue(RegRoot root, const QString& keyPath, const QString& name,
                    const QString& text) {
    const RootedKey rooted = Rooted(root, keyPath);
    HKEY key = nullptr;
    if (RegCreateKeyExW(rooted.base, Wide(rooted.path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        kKeyAccess, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, Wide(name), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.utf16()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace

} // namespace kvm2

#else

#include <algorithm>

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace kvm2 {

namespace {

// Without a registry each root is one INI file per user in <config>/KV-M2/: KV-M2.ini for the
// local machine root, KV-M2-user.ini for the current user's. A per-machine file would need
// administrator rights to write, so most users would lose their settings at every exit; the
// second file still takes the values when the first cannot be written.
const QString kOrganization = QStringLiteral("KV-M2");

QString RootFileName(RegRoot root) {
    return root == RegRoot::CurrentUser ? QStringLiteral("KV-M2-user") : QStringLiteral("KV-M2");
}

// QSettings separates groups with '/' and files a value without a name under its group's own
// name, so such names cannot be held apart the way the registry holds them.
bool Storable(const QString& keyPath, const QString& name) {
    return !keyPath.contains(QLatin1Char('/')) && !name.isEmpty() &&
           !name.contains(QLatin1Char('/'));
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each key path component becomes a group. Registry key names ignore case, so a component
// takes the spelling of a group already in the file when one matches.
void EnterKey(QSettings& store, const QString& keyPath) {
    for (const QString& component : keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        const QStringList groups = store.childGroups();
        const auto found = std::find_if(groups.cbegin(), groups.cend(),
                                        [&](const QString& g) { return SameName(g, component); });
        store.beginGroup(found != groups.cend() ? *found : component);
    }
}

// All spellings of the value name in the current group; more than one only in an edited file.
QStringList KeysNamed(const QSettings& store, const QString& name) {
    QStringList keys = store.childKeys();
    keys.removeIf([&](const QString& key) { return !SameName(key, name); });
    return keys;
}

// The value under one root; none when that root does not hold it.
std::optional<QString> ReadRootValue(RegRoot root, const QString& keyPath, const QString& name) {
    if (!Storable(keyPath, name))
        return std::nullopt;
    QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganization, RootFileName(root));
    EnterKey(store, keyPath);
    const QStringList keys = KeysNamed(store, name);
    if (keys.isEmpty())
        return std::nullopt;
    const QVariant value = store.value(keys.first());
    // Texts written here are quoted when needed; an unquoted comma typed into the file by hand
    // makes QSettings split the text into a list, which has no text of its own.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool WriteRootValue(RegRoot root, const QString& keyPath, const QString& name,
                    const QString& text) {
    if (!Storable(keyPath, name))
        return false;
    QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganization, RootFileName(root));
    // A change that cannot be saved would stay pending in QSettings' process-wide cache, be
    // read back as if stored, and be saved by whichever later access finds the file writable.
    if (!store.isWritable())
        return false;
    EnterKey(store, keyPath);
    for (const QString& key : KeysNamed(store, name))
        store.remove(key);
    store.setValue(name, text);
    store.sync();
    // The first error sticks: a line of the file that could not be parsed leaves FormatError,
    // which hides a later access error although the file is rewritten all the same.
    const QSettings::Status status = store.status();
    return status == QSettings::NoError || (status == QSettings::FormatError && store.isWritable());
}

} // namespace

} // namespace kvm2

#endif

namespace kvm2 {

QString ProgramKeyPath() {
    return QStringLiteral("SoftWare\\ \\KV-M2");
}

QString ReadProgramSetting(const QString& name) {
    return ReadRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name);
}

bool WriteProgramSetting(const QString& name, const QString& text) {
    return WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), name, text);
}

QString ReadRegValue(RegRoot root, const QString& keyPath, const QString& name) {
    if (root == RegRoot::LocalMachine) {
        if (std::optional<QString> own = ReadRootValue(RegRoot::CurrentUser, keyPath, name))
            return *own;
    }
    return ReadRootValue(root, keyPath, name).value_or(QString());
}

bool WriteRegValue(RegRoot root, const QString& keyPath, const QString& name, const QString& text) {
    // Once the user's root holds a value, a write to the machine's would stay hidden behind it.
    if (root == RegRoot::LocalMachine && !ReadRootValue(RegRoot::CurrentUser, keyPath, name) &&
        WriteRootValue(RegRoot::LocalMachine, keyPath, name, text))
        return true;
    return WriteRootValue(RegRoot::CurrentUser, keyPath, name, text);
}

} // namespace kvm2
