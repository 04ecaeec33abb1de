#pragma once

// What every seed writer shares: it is given the corpus folder to write into.

#include <QDir>
#include <QString>

#include <cstdio>
#include <optional>

namespace kvm2::fuzz {

/// The corpus folder named by the only argument; nothing (with the usage on standard error)
/// for any other command line.
inline std::optional<QDir> CorpusFolder(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
        return std::nullopt;
    }
    return QDir(QString::fromLocal8Bit(argv[1]));
}

} // namespace kvm2::fuzz
