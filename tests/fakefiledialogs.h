#pragma once

#include "shell/filedialogs.h"

#include <QString>
#include <QStringList>

namespace kvm2::test {

/// Answers the file questions as a user would choose, without a dialog, and keeps what the
/// program asked. An empty answer is a cancelled question.
///
///     auto dialogs = std::make_unique<FakeFileDialogs>();
///     dialogs->saveAnswer = dir.filePath(QStringLiteral("radio.dat"));
///     MainWindow window(ws, std::move(dialogs));
class FakeFileDialogs : public FileDialogs {
public:
    /// The file chosen to open.
    QString openAnswer;
    /// The name chosen to save under.
    QString saveAnswer;
    /// The filter a save question with a choice of filters gets: chosenFilter when set (a
    /// question that does not offer it is cancelled), else the one at chosenFilterIndex.
    QString chosenFilter;
    int chosenFilterIndex = 0;

    /// Questions asked so far.
    int openCalls = 0;
    int saveCalls = 0;
    /// What the last questions passed: the title, folder and filter of the open question, the
    /// title, the filter (or the filters separated by ";;") of the save question, and the name
    /// it proposed.
    QString openTitle;
    QString openFolder;
    QString openFilter;
    QString saveTitle;
    QString saveFilter;
    QString proposed;

    QString getOpenFileName(QWidget*, const QString& title, const QString& folder,
                            const QString& filter) override {
        ++openCalls;
        openTitle = title;
        openFolder = folder;
        openFilter = filter;
        return openAnswer;
    }

    QString getSaveFileName(QWidget*, const QString& title, const QString& proposedName,
                            const QString& filter) override {
        ++saveCalls;
        saveTitle = title;
        proposed = proposedName;
        saveFilter = filter;
        return saveAnswer;
    }

    QString getSaveFileNameAndFilter(QWidget*, const QString& title, const QString& proposedName,
                                     const QString& filters, QString& chosen) override {
        ++saveCalls;
        saveTitle = title;
        proposed = proposedName;
        saveFilter = filters;
        const QStringList offered = filters.split(QStringLiteral(";;"));
        if (chosenFilter.isEmpty()) {
            chosen = offered.value(chosenFilterIndex);
            return saveAnswer;
        }
        // A form the program does not offer cannot be chosen; the user gives up instead.
        if (!offered.contains(chosenFilter))
            return QString();
        chosen = chosenFilter;
        return saveAnswer;
    }
};

} // namespace kvm2::test
