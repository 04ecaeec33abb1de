#pragma once

// The settings a test of the radio windows starts from, in the test's own settings store.

#include "comm/portslots.h"
#include "storage/backups.h"
#include "storage/regkeys.h"

#include <QString>

#include <initializer_list>

namespace kvm2::test {

/// Keeps the backups in folder (the settings value BackupFolder); the empty text forgets it.
inline bool SetBackupFolder(const QString& folder) {
    return WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), BackupFolderValueName(), folder);
}

/// Forgets the named settings values and every port slot's pin; false when one cannot be.
inline bool ForgetRadioSettings(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!WriteRegValue(RegRoot::LocalMachine, ProgramKeyPath(), QLatin1String(name), {}))
            return false;
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        if (!SetPortPin(slot, QString()))
            return false;
    return true;
}

} // namespace kvm2::test
