#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace kvm2::test {

/// A temporary folder that is the working folder while it lives, so whatever the program
/// writes by a bare file name lands where the test can see it and is removed afterwards.
/// The previous working folder comes back before the folder is removed.
class CurrentTemporaryDir : public QTemporaryDir {
public:
    CurrentTemporaryDir() : previous_(QDir::currentPath()) {
        if (isValid())
            QDir::setCurrent(path());
    }
    ~CurrentTemporaryDir() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

} // namespace kvm2::test
