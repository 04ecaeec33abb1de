#include "shell/filedialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace kvm2 {

namespace {

QString ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString StandardFileDialogs::getOpenFileName(QWidget* parent, const QString& filter) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ChosenFile(dialog);
}

QString StandardFileDialogs::getSaveFileName(QWidget* parent, const QString& proposed,
                                             const QString& filter) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the suffix itself, before it asks about replacing a file, so the
    // question is about the name that will really be written.
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.selectFile(proposed);
    return ChosenFile(dialog);
}

} // namespace kvm2
