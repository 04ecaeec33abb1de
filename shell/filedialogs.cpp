/*
 * Puts the open and save questions to the user through Qt's file dialogs and hands back one path,
 * or an empty string on cancel. Each question builds its own dialog, sets it up and ends in
 * ChosenFile; both save questions share PrepareSave and differ in the default suffix and in
 * reporting the filter. The base class answers the filter question through getSaveFileName, so a
 * subclass needs only the two pure methods.
 */
#include "shell/filedialogs.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace kvm2 {

namespace {

QString ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString FirstFilter(const QString& filters) {
    return filters.section(QStringLiteral(";;"), 0, 0);
}

// "csv" of "Tables (*.csv *.txt)"; empty for "All files (*)".
QString FilterSuffix(const QString& filter) {
    // Needs a word character after "*.", so "All files (*)" finds no match and captured(1) is
    // empty; with several patterns the first one wins.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

void PrepareSave(QFileDialog& dialog, const QString& proposed, const QString& suffix) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix itself, before it asks about replacing a file, so the
    // question is about the name that will really be written.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposed);
}

} // namespace

QString FileDialogs::getSaveFileNameAndFilter(QWidget* parent, const QString& title,
                                              const QString& proposed, const QString& filters,
                                              QString& chosenFilter) {
    // Set before the question is asked, so the caller gets the first filter on cancel too.
    chosenFilter = FirstFilter(filters);
    return getSaveFileName(parent, title, proposed, filters);
}

QString StandardFileDialogs::getOpenFileName(QWidget* parent, const QString& title,
                                             const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ChosenFile(dialog);
}

QString StandardFileDialogs::getSaveFileName(QWidget* parent, const QString& title,
                                             const QString& proposed, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    PrepareSave(dialog, proposed, QStringLiteral("dat"));
    return ChosenFile(dialog);
}

QString StandardFileDialogs::getSaveFileNameAndFilter(QWidget* parent, const QString& title,
                                                      const QString& proposed,
                                                      const QString& filters,
                                                      QString& chosenFilter) {
    QFileDialog dialog(parent, title, QString(), filters);
    PrepareSave(dialog, proposed, FilterSuffix(FirstFilter(filters)));
    const QString file = ChosenFile(dialog);
    // Read after the dialog has closed, when it holds the user's last choice; it is filled in on
    // cancel as well.
    chosenFilter = dialog.selectedNameFilter();
    return file;
}

} // namespace kvm2
