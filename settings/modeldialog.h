#pragma once

#include <QDialog>

class QComboBox;

namespace kvm2 {

class Workspace;

/// The model dialog: the radio version and its band. exec() gives Accepted when the user
/// confirmed a different model and the workspace holds the new image made for it; the caller
/// then shows that image.
class ModelDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModelDialog(Workspace& workspace, QWidget* parent = nullptr);

private:
    void fillBands(int modelEntry);
    void confirmChoice();

    Workspace& ws_;
    int openingIndex_;
    QComboBox* models_;
    QComboBox* bands_;
};

} // namespace kvm2
