#pragma once

#include <QDialog>

class QComboBox;

namespace kvm2 {

class Workspace;

/// The model dialog: the radio version and its band. exec() gives Accepted when the user
/// confirmed a different model and the workspace holds the new image made for it; the caller
/// then shows that image.
class frmModel : public QDialog {
    Q_OBJECT
public:
    explicit frmModel(Workspace& workspace, QWidget* parent = nullptr);

private:
    void FillBands(int modelEntry);
    void ConfirmChoice();

    Workspace& ws_;
    int openingIndex_;
    QComboBox* models_;
    QComboBox* bands_;
};

} // namespace kvm2
