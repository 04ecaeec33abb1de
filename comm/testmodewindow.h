#pragma once

#include "comm/testmodesession.h"

#include <QDialog>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvm2 {

struct AppState;
class Transport;

/// An up-down control: two arrow buttons that step a value inside a range.
class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit UpDown(QWidget* parent = nullptr);

    int value() const { return value_; }
    /// Clamps to the range; valueChanged() only when the value changes.
    void setValue(int value);
    /// Clamps the value into the new range.
    void setRange(int minimum, int maximum);
    int maximum() const { return maximum_; }

signals:
    void valueChanged(int value);

private:
    QToolButton* up_;
    QToolButton* down_;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 255;
};

/// The test-mode window: picks a tuning item, a test frequency and a bandwidth, reads the
/// radio's value on Run, sends every new slider value while adjusting, and stores it on OK.
/// It never touches the image. The exchanges are TestModeSession's.
class TestModeWindow : public QDialog {
    Q_OBJECT
public:
    /// Talks to the device of port slot state.portNumber over the given transport (taking
    /// ownership), or over a serial port of its own.
    explicit TestModeWindow(const AppState& state, Transport* transport = nullptr,
                            QWidget* parent = nullptr);

    const TestModeSession& session() const { return *session_; }
    /// The value last read from the radio (0 until a read).
    int lastValue() const { return lastValue_; }

    /// Closing while the test mode runs leaves it without storing first, then closes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void onNodeChanged(QTreeWidgetItem* node);
    void onOptionsChanged();
    void onSliderChanged(int value);
    void commitDataBox();
    bool filterDataBoxKey(QKeyEvent* event);
    void onRunOrOk();
    void onCloseOrCancel();
    void onStateChanged(TestState state);
    void onValueRead(int value);
    void onOpenFailed();
    void setIdleLook(bool idle);

    const int language_;
    const QString portName_; ///< "COMn", as the user knows the port
    Transport* transport_;
    TestModeSession* session_;
    int lastValue_ = 0;
    bool closeWhenIdle_ = false;

    QSplitter* split_;
    QWidget* itemPane_;
    QTreeWidget* tree_;
    QWidget* valuePane_;
    QGroupBox* itemFrame_;
    QGroupBox* testFrequencyGroup_;
    QGroupBox* bandwidthGroup_;
    QGroupBox* valueGroup_;
    std::array<QRadioButton*, 2> testFrequencyOptions_;
    std::array<QRadioButton*, 2> bandwidthOptions_;
    QSlider* slider_;
    std::array<QLabel*, 3> valueLabels_;
    QLineEdit* valueBox_;
    UpDown* upDown_;
    QPushButton* runOkButton_;
    QPushButton* closeCancelButton_;
};

} // namespace kvm2
