#include "storage/regkeys.h"

#ifdef Q_OS_WIN

#include <algorithm>
#include <cstring>
#include <iterator>

#include <windows.h>

namespace kvm2 {

namespace {

// Query and set values, create and enumerate subkeys, notify, create link, read control: full
// access short of deleting the key or changing its owner and permissions.
constexpr REGSAM kKeyAccess = 0x2003F;
constexpr DWORD kValueBufferBytes = 1024;

// Local machine is the only root the program knows.
HKEY RootHandle(RegRoot) {
    return HKEY_LOCAL_MACHINE;
}

// The wide API keeps names and texts intact whatever the system's ANSI code page is; the
// registry holds them as UTF-16 anyway, so values written through the ANSI API read the same.
LPCWSTR Wide(const QString& text) {
    return reinterpret_cast<LPCWSTR>(text.utf16());
}

} // namespace

QString ReadRegValue(RegRoot root, const QString& keyPath, const QString& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(RootHandle(root), Wide(keyPath), 0, kKeyAccess, &key) != ERROR_SUCCESS)
        return QString();
    // Zero-filled, so text stored without its terminator still ends inside the buffer.
    wchar_t buffer[kValueBufferBytes / sizeof(wchar_t)] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof(buffer);
    const LSTATUS status =
        RegQueryValueExW(key, Wide(name), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return QString();
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const wchar_t* end = std::find(std::begin(buffer), std::end(buffer), L'\0');
        return QString::fromWCharArray(buffer, static_cast<qsizetype>(end - buffer));
    }
    case REG_DWORD: {
        DWORD number = 0;
        std::memcpy(&number, buffer, sizeof(number));
        return QString::number(number);
    }
    default:
        return QString();
    }
}

bool WriteRegValue(RegRoot root, const QString& keyPath, const QString& name, const QString& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(RootHandle(root), Wide(keyPath), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        kKeyAccess, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(key, Wide(name), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.utf16()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

} // namespace kvm2

#else

#include <algorithm>

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace kvm2 {

namespace {

// Without a registry the values live in one INI file per user, <config>/KV-M2/KV-M2.ini: a
// per-machine file needs administrator rights to write, so most users would lose their
// settings at every exit.
const QString kOrganization = QStringLiteral("KV-M2");
const QString kApplication = QStringLiteral("KV-M2");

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

} // namespace

QString ReadRegValue(RegRoot, const QString& keyPath, const QString& name) {
    if (!Storable(keyPath, name))
        return QString();
    QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication);
    EnterKey(store, keyPath);
    const QStringList keys = KeysNamed(store, name);
    if (keys.isEmpty())
        return QString();
    const QVariant value = store.value(keys.first());
    // Texts written here are quoted when needed; an unquoted comma typed into the file by hand
    // makes QSettings split the text into a list, which has no text of its own.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool WriteRegValue(RegRoot, const QString& keyPath, const QString& name, const QString& text) {
    if (!Storable(keyPath, name))
        return false;
    QSettings store(QSettings::IniFormat, QSettings::UserScope, kOrganization, kApplication);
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

} // namespace kvm2

#endif

namespace kvm2 {

QString ProgramKeyPath() {
    return QStringLiteral("SoftWare\\ \\KV-M2");
}

} // namespace kvm2
