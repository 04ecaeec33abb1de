#pragma once

// What the benchmarks share: the median they report, and the folders of the programs they start.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace kvm2::bench {

/// The middle value (the mean of the two middle ones for an even count).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// The environment for a program a benchmark starts: settings and data folders (backups) below
/// folder, so that nothing it does reaches the user's own.
inline QProcessEnvironment PrivateFolders(const QTemporaryDir& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    return environment;
}

} // namespace kvm2::bench
