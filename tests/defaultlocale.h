#pragma once

// The locale QLocale() stands for, which is the system's unless a default is set.

#include <QLocale>
#include <QString>

namespace kvm2::test {

/// Makes the named locale the default for as long as it lives, as the system's would be.
class DefaultLocale {
public:
    explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::system()); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};

} // namespace kvm2::test
