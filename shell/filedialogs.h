#pragma once

#include <QString>

class QWidget;

namespace kvm2 {

/// The file-name questions of the file commands, each with its title; tests answer them
/// without a person.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    /// An existing file chosen by the user, starting in folder, or the empty text on cancel.
    virtual QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) = 0;
    /// A file name to write, proposed as given (its folder is where the question starts), or
    /// the empty text on cancel. Replacing an existing file has been confirmed by the user.
    virtual QString getSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                    const QString& filter) = 0;
    /// The same with filters separated by ";;", the first one proposed; chosenFilter receives
    /// the one the user chose. By default the answer of getSaveFileName with the first filter.
    virtual QString getSaveFileNameAndFilter(QWidget* parent, const QString& title,
                                             const QString& proposed, const QString& filters,
                                             QString& chosenFilter);
};

/// The toolkit's file dialogs. A name saved without an extension gets ".dat", or with
/// getSaveFileNameAndFilter the extension of the first filter's first pattern.
class StandardFileDialogs : public FileDialogs {
public:
    QString getOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                            const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                            const QString& filter) override;
    QString getSaveFileNameAndFilter(QWidget* parent, const QString& title, const QString& proposed,
                                     const QString& filters, QString& chosenFilter) override;
};

} // namespace kvm2
