#pragma once

#include "core/textid.h"

#include "batch/batchinput.h"

#include <QFrame>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvm2 {

/// The per-channel setting lists of the batch window, top to bottom.
enum BatchSettingRow {
    PowerRow,
    WideRow,
    ScanRow,
    BeatShiftRow,
    BclRow,
    VoxRow,
    OptionRow,
    BatchSettingRows
};

/// The widgets of the batch window with their captions, created in reading order, which is
/// also the order Tab and Enter move through. The widgets belong to the contents widget.
class BatchForm {
public:
    /// Fills contents with the widgets, which retranslate captions; the setting lists hold the
    /// entries of the language and both tone lists the tones. Owner receives the events of
    /// every box, option, check box and list, and owns the option groups.
    BatchForm(QWidget* contents, QObject* owner, const QStringList& tones, int language);

    /// Captions and list entries in the language; every list keeps its selection.
    void retranslate(int language);
    /// The kind of a text box of the form; null for any other object.
    const BatchField* fieldOf(const QObject* object) const;
    /// What the text boxes hold.
    BatchTexts texts() const;

    QWidget* const contents;
    QRadioButton* rangeAllOption = nullptr;
    QRadioButton* rangeFromOption = nullptr;
    QLineEdit* fromChannelBox = nullptr;
    QLineEdit* toChannelBox = nullptr;
    QLineEdit* rxStartBox = nullptr;
    QLineEdit* rxStepBox = nullptr;
    QRadioButton* rxAscendingOption = nullptr;
    QRadioButton* rxDescendingOption = nullptr;
    QRadioButton* txDefaultOption = nullptr;
    QRadioButton* txOffsetOption = nullptr;
    QRadioButton* txStartOption = nullptr;
    QLineEdit* offsetBox = nullptr;
    QRadioButton* offsetPlusOption = nullptr;
    QRadioButton* offsetMinusOption = nullptr;
    QLineEdit* txStartBox = nullptr;
    QLineEdit* txStepBox = nullptr;
    QRadioButton* txAscendingOption = nullptr;
    QRadioButton* txDescendingOption = nullptr;
    QComboBox* decodeStartList = nullptr;
    QLineEdit* decodeIntervalBox = nullptr;
    QCheckBox* decodeRandomCheck = nullptr;
    QRadioButton* decodeAscendingOption = nullptr;
    QRadioButton* decodeDescendingOption = nullptr;
    QRadioButton* encodeDefaultOption = nullptr;
    QRadioButton* encodeStartOption = nullptr;
    QComboBox* encodeStartList = nullptr;
    QLineEdit* encodeIntervalBox = nullptr;
    QCheckBox* encodeRandomCheck = nullptr;
    QRadioButton* encodeAscendingOption = nullptr;
    QRadioButton* encodeDescendingOption = nullptr;
    std::array<QComboBox*, BatchSettingRows> settingLists{};
    QLineEdit* nameBox = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    // A caption made of one or two texts and a fixed suffix, joined with nothing between.
    struct Caption {
        TextId first;
        TextId second = TextId::NoText;
        const char* suffix = "";
        TextId tip = TextId::NoText; ///< what a terse caption means, as its tooltip
        QString text(int language) const;
    };

    QLabel* newLabel(const QString& objectName, Caption caption);
    QRadioButton* newOption(const QString& objectName, Caption caption, QButtonGroup*& group);
    QCheckBox* newCheck(const QString& objectName, Caption caption);
    QLineEdit* newTextBox(const QString& objectName, BatchField field);
    QComboBox* newList(const QString& objectName);
    QFrame* newLine(const QString& objectName, QFrame::Shape shape);
    QPushButton* newButton(const QString& objectName, Caption caption);
    void addOrderOptions(QGridLayout* groups, int row, const char* stem, QRadioButton*& ascending,
                         QRadioButton*& descending);
    QLayout* buildRange();
    QLayout* buildGroups(const QStringList& tones);
    QLayout* buildSettings(int language);

    QObject* const owner_;
    std::vector<std::pair<QWidget*, Caption>> captions_;
    QHash<const QObject*, BatchField> fields_;
};

} // namespace kvm2
