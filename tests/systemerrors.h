#pragma once

// The system's own words for a failure, which the program passes on: they differ between
// systems ("No such file or directory" on Linux, another text on Windows).

#include <QFile>
#include <QString>

namespace kvm2::test {

/// What the system says when the file at path cannot be opened for reading; empty when it can.
inline QString OpenErrorText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

} // namespace kvm2::test
