#pragma once

#include "settings/optionalfeatures.h"

#include <QMdiSubWindow>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kvm2 {

class Workspace;

/// The optional-features window: the radio-wide settings as eleven lists and a check box. It
/// reads the image when it opens and writes every setting back on OK; it deletes itself when
/// it closes.
class frmSet : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frmSet(Workspace& workspace, QWidget* parent = nullptr);

    /// Caption, labels, buttons and word entries in the current language; every selection,
    /// saved or not, stays.
    void RefreshSetFace();
    /// Every control set from the image.
    void ReadSetData();
    /// Every control's value written into the image, mirror row included.
    void SaveSetData();

signals:
    /// The window closed, by its buttons or its close box.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int language() const;
    void FitToContents();

    Workspace& ws_;
    std::array<QLabel*, FeatureListCount> labels_{};
    std::array<QComboBox*, FeatureListCount> lists_{};
    QGroupBox* frame_;
    QCheckBox* check_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kvm2
