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
class OptionsWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit OptionsWindow(Workspace& workspace, QWidget* parent = nullptr);

    /// Caption, labels, buttons and word entries in the current language; every selection,
    /// saved or not, stays.
    void retranslate();
    /// Every control set from the image.
    void readFromImage();
    /// Every control's value written into the image, mirror row included.
    void writeToImage();

signals:
    /// The window closed, by its buttons or its close box.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int language() const;
    void fitToContents();

    Workspace& ws_;
    std::array<QLabel*, FeatureListCount> labels_{};
    std::array<QComboBox*, FeatureListCount> lists_{};
    QGroupBox* voxGroup_;
    QCheckBox* voxInhibitCheckBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace kvm2
