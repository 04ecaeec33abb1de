#include "batch/batchform.h"

#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvm2 {

namespace {

// The hint beside the step boxes is not localized and not enforced.
constexpr char StepHint[] = "(5 - 1000)";
constexpr char MHzUnit[] = "(Mhz)";
constexpr char KHzUnit[] = "(KHz)";

QStringList PowerEntries(int language) {
    return {ChannelWords::power(2, language), ChannelWords::power(0, language)};
}
QStringList WideEntries(int language) {
    return {ChannelWords::wide(true, language), ChannelWords::wide(false, language)};
}
QStringList YesNoEntries(int language) {
    return {ChannelWords::yesNo(true, language), ChannelWords::yesNo(false, language)};
}
QStringList BeatShiftEntries(int language) {
    return {ChannelWords::beatShift(0, language), ChannelWords::beatShift(1, language),
            ChannelWords::beatShift(2, language)};
}
QStringList OptionEntries(int language) {
    return {ChannelWords::option(0, language), ChannelWords::option(1, language),
            ChannelWords::option(2, language)};
}

struct SettingList {
    const char* name; ///< the stem of the object names of the list and its caption
    TextId caption;
    QStringList (*entries)(int language);
    int defaultEntry;
};

constexpr std::array<SettingList, BatchSettingRows> kSettingLists = {{
    {"power", TextId::TxPower, PowerEntries, 0},
    {"wide", TextId::Bandwidth, WideEntries, 0},
    {"scanAdd", TextId::ScanAdd, YesNoEntries, 0},
    {"beatShift", TextId::BeatShift, BeatShiftEntries, 0},
    {"bcl", TextId::Bcl, YesNoEntries, 1},
    {"vox", TextId::BatchVox, YesNoEntries, 1},
    {"option", TextId::Option, OptionEntries, 0},
}};

QString Named(const char* stem, const char* kind) {
    return QLatin1String(stem) + QLatin1String(kind);
}

// The longest text a box of the kind takes, which sets its length limit and its width.
QString WidestText(BatchField field) {
    switch (field) {
    case BatchField::Range:
        return QStringLiteral("888");
    case BatchField::Start:
    case BatchField::Offset:
        return QStringLiteral("888.88888");
    case BatchField::Step:
        return QStringLiteral("8888.8");
    case BatchField::Interval:
        return QStringLiteral("88");
    case BatchField::Name:
        return QString(NameCharset::MaxLength, QLatin1Char('W'));
    }
    return QString();
}

} // namespace

BatchForm::BatchForm(QWidget* contentsWidget, QObject* owner, const QStringList& tones,
                     int language)
    : contents(contentsWidget), owner_(owner) {
    contents->setObjectName(QStringLiteral("contents"));
    QLayout* range = buildRange();
    QLayout* groups = buildGroups(tones);
    QLayout* settings = buildSettings(language);
    auto* body = new QHBoxLayout;
    body->addLayout(groups);
    body->addWidget(newLine(QStringLiteral("settingsDivider"), QFrame::VLine));
    body->addLayout(settings);

    applyButton = newButton(QStringLiteral("applyButton"), {TextId::Apply});
    closeButton = newButton(QStringLiteral("closeButton"), {TextId::Close});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(contents);
    // The window is as large as its contents in the current language, no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(range);
    layout->addWidget(newLine(QStringLiteral("rangeSeparator"), QFrame::HLine));
    layout->addLayout(body);
    layout->addLayout(buttons);
}

QString BatchForm::Caption::text(int language) const {
    QString out = LoadText(first, language);
    if (second != TextId::NoText)
        out += LoadText(second, language);
    return out + QLatin1String(suffix);
}

void BatchForm::retranslate(int language) {
    for (const auto& [widget, caption] : captions_) {
        if (caption.tip != TextId::NoText)
            widget->setToolTip(LoadText(caption.tip, language));
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(caption.text(language));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(caption.text(language));
    }
    for (int i = 0; i < BatchSettingRows; ++i) {
        QComboBox* list = settingLists[std::size_t(i)];
        const QStringList entries = kSettingLists[std::size_t(i)].entries(language);
        for (int e = 0; e < entries.size(); ++e)
            list->setItemText(e, entries.at(e));
    }
    for (QComboBox* list : {decodeStartList, encodeStartList})
        list->setItemText(Tone::None, ToneText(Tone::None, language));
}

const BatchField* BatchForm::fieldOf(const QObject* object) const {
    const auto field = fields_.constFind(object);
    return field == fields_.constEnd() ? nullptr : &*field;
}

BatchTexts BatchForm::texts() const {
    return {{fromChannelBox->text(), toChannelBox->text()},
            rxStartBox->text(),
            rxStepBox->text(),
            offsetBox->text(),
            txStartBox->text(),
            txStepBox->text(),
            decodeIntervalBox->text(),
            encodeIntervalBox->text(),
            nameBox->text()};
}

QLabel* BatchForm::newLabel(const QString& objectName, Caption caption) {
    auto* label = new QLabel(contents);
    label->setObjectName(objectName);
    captions_.emplace_back(label, caption);
    return label;
}

// Consecutive options with the same group variable are one exclusive group.
QRadioButton* BatchForm::newOption(const QString& objectName, Caption caption,
                                   QButtonGroup*& group) {
    if (!group)
        group = new QButtonGroup(owner_);
    auto* option = new QRadioButton(contents);
    option->setObjectName(objectName);
    option->installEventFilter(owner_);
    group->addButton(option);
    captions_.emplace_back(option, caption);
    return option;
}

QCheckBox* BatchForm::newCheck(const QString& objectName, Caption caption) {
    auto* check = new QCheckBox(contents);
    check->setObjectName(objectName);
    check->installEventFilter(owner_);
    captions_.emplace_back(check, caption);
    return check;
}

QLineEdit* BatchForm::newTextBox(const QString& objectName, BatchField field) {
    const QString widest = WidestText(field);
    auto* box = new QLineEdit(contents);
    box->setObjectName(objectName);
    box->setMaxLength(int(widest.size()));
    // Only keys reach the boxes: pasted or dropped text would pass by the key rules.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    // Wide enough for the longest text the box takes, from the font in use: the width the
    // box's own size hint gives to 17 'x', minus those, plus the sample and room for the caret.
    const QFontMetrics metrics(box->font());
    const int chrome = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    box->setFixedWidth(chrome + metrics.horizontalAdvance(widest) + metrics.averageCharWidth());
    box->installEventFilter(owner_);
    fields_.insert(box, field);
    return box;
}

QComboBox* BatchForm::newList(const QString& objectName) {
    auto* list = new QComboBox(contents);
    list->setObjectName(objectName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->installEventFilter(owner_);
    return list;
}

QFrame* BatchForm::newLine(const QString& objectName, QFrame::Shape shape) {
    auto* line = new QFrame(contents);
    line->setObjectName(objectName);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* BatchForm::newButton(const QString& objectName, Caption caption) {
    auto* button = new QPushButton(contents);
    button->setObjectName(objectName);
    captions_.emplace_back(button, caption);
    return button;
}

// The Asc and Desc options of a group, an exclusive pair in the last two columns.
void BatchForm::addOrderOptions(QGridLayout* groups, int row, const char* stem,
                                QRadioButton*& ascending, QRadioButton*& descending) {
    QButtonGroup* group = nullptr;
    ascending = newOption(Named(stem, "AscendingOption"), {TextId::Asc}, group);
    descending = newOption(Named(stem, "DescendingOption"), {TextId::Desc}, group);
    groups->addWidget(ascending, row, 6);
    groups->addWidget(descending, row, 7);
}

// Widgets are created in reading order, which is also the order Tab and Enter move through.
QLayout* BatchForm::buildRange() {
    auto* range = new QHBoxLayout;
    range->addWidget(newLabel(QStringLiteral("rangeLabel"), {TextId::Area}));
    QButtonGroup* rangeGroup = nullptr;
    rangeAllOption =
        newOption(QStringLiteral("rangeAllOption"), {TextId::All, TextId::Channel}, rangeGroup);
    rangeFromOption =
        newOption(QStringLiteral("rangeFromOption"), {TextId::From, TextId::Channel}, rangeGroup);
    range->addWidget(rangeAllOption);
    range->addWidget(rangeFromOption);
    fromChannelBox = newTextBox(QStringLiteral("fromChannelBox"), BatchField::Range);
    range->addWidget(fromChannelBox);
    range->addWidget(newLabel(QStringLiteral("toChannelLabel"), {TextId::To, TextId::Channel}));
    toChannelBox = newTextBox(QStringLiteral("toChannelBox"), BatchField::Range);
    range->addWidget(toChannelBox);
    range->addStretch();
    return range;
}

// Columns: group caption, choice or caption, start box or list, second caption, second box,
// hint or Random, ascending, descending.
QLayout* BatchForm::buildGroups(const QStringList& tones) {
    auto* groups = new QGridLayout;
    int row = 0;
    const auto separator = [&](const char* stem) {
        groups->addWidget(newLine(Named(stem, "Separator"), QFrame::HLine), row++, 0, 1, 8);
    };
    const auto hint = [&](const char* stem) {
        auto* label = new QLabel(QLatin1String(StepHint), contents);
        label->setObjectName(Named(stem, "StepHint"));
        groups->addWidget(label, row, 5);
    };

    groups->addWidget(newLabel(QStringLiteral("rxLabel"), {TextId::RxFreq, TextId::NoText, ":"}),
                      row, 0);
    groups->addWidget(newLabel(QStringLiteral("rxStartLabel"),
                               {TextId::Incept, TextId::Freq, MHzUnit, TextId::TipIncept}),
                      row, 1);
    rxStartBox = newTextBox(QStringLiteral("rxStartBox"), BatchField::Start);
    groups->addWidget(rxStartBox, row, 2);
    groups->addWidget(
        newLabel(QStringLiteral("rxStepLabel"), {TextId::RxShort, TextId::Step, KHzUnit}), row, 3);
    rxStepBox = newTextBox(QStringLiteral("rxStepBox"), BatchField::Step);
    groups->addWidget(rxStepBox, row, 4);
    hint("rx");
    addOrderOptions(groups, row++, "rx", rxAscendingOption, rxDescendingOption);
    separator("rx");

    groups->addWidget(newLabel(QStringLiteral("txLabel"), {TextId::TxFreq, TextId::NoText, ":"}),
                      row, 0);
    QButtonGroup* txModeGroup = nullptr;
    txDefaultOption = newOption(QStringLiteral("txDefaultOption"), {TextId::Default}, txModeGroup);
    groups->addWidget(txDefaultOption, row++, 1);
    txOffsetOption = newOption(QStringLiteral("txOffsetOption"),
                               {TextId::OffsetFreq, TextId::NoText, MHzUnit}, txModeGroup);
    groups->addWidget(txOffsetOption, row, 1);
    offsetBox = newTextBox(QStringLiteral("offsetBox"), BatchField::Offset);
    groups->addWidget(offsetBox, row, 2);
    QButtonGroup* signGroup = nullptr;
    offsetPlusOption = newOption(QStringLiteral("offsetPlusOption"), {TextId::Plus}, signGroup);
    offsetMinusOption = newOption(QStringLiteral("offsetMinusOption"), {TextId::Minus}, signGroup);
    groups->addWidget(offsetPlusOption, row, 6);
    groups->addWidget(offsetMinusOption, row++, 7);
    txStartOption =
        newOption(QStringLiteral("txStartOption"),
                  {TextId::Incept, TextId::Freq, MHzUnit, TextId::TipIncept}, txModeGroup);
    groups->addWidget(txStartOption, row, 1);
    txStartBox = newTextBox(QStringLiteral("txStartBox"), BatchField::Start);
    groups->addWidget(txStartBox, row, 2);
    groups->addWidget(
        newLabel(QStringLiteral("txStepLabel"), {TextId::TxShort, TextId::Step, KHzUnit}), row, 3);
    txStepBox = newTextBox(QStringLiteral("txStepBox"), BatchField::Step);
    groups->addWidget(txStepBox, row, 4);
    hint("tx");
    addOrderOptions(groups, row++, "tx", txAscendingOption, txDescendingOption);
    separator("tx");

    groups->addWidget(
        newLabel(QStringLiteral("decodeLabel"), {TextId::Decode, TextId::NoText, ":"}), row, 0);
    groups->addWidget(newLabel(QStringLiteral("decodeStartLabel"), {TextId::Incept}), row, 1);
    decodeStartList = newList(QStringLiteral("decodeStartList"));
    groups->addWidget(decodeStartList, row, 2);
    groups->addWidget(newLabel(QStringLiteral("decodeIntervalLabel"), {TextId::Interval}), row, 3);
    decodeIntervalBox = newTextBox(QStringLiteral("decodeIntervalBox"), BatchField::Interval);
    groups->addWidget(decodeIntervalBox, row, 4);
    decodeRandomCheck = newCheck(QStringLiteral("decodeRandomCheck"), {TextId::Random});
    groups->addWidget(decodeRandomCheck, row, 5);
    addOrderOptions(groups, row++, "decode", decodeAscendingOption, decodeDescendingOption);
    separator("decode");

    groups->addWidget(
        newLabel(QStringLiteral("encodeLabel"), {TextId::Encode, TextId::NoText, ":"}), row, 0);
    QButtonGroup* encodeModeGroup = nullptr;
    encodeDefaultOption =
        newOption(QStringLiteral("encodeDefaultOption"), {TextId::Default}, encodeModeGroup);
    groups->addWidget(encodeDefaultOption, row++, 1);
    encodeStartOption =
        newOption(QStringLiteral("encodeStartOption"), {TextId::Incept}, encodeModeGroup);
    groups->addWidget(encodeStartOption, row, 1);
    encodeStartList = newList(QStringLiteral("encodeStartList"));
    groups->addWidget(encodeStartList, row, 2);
    groups->addWidget(newLabel(QStringLiteral("encodeIntervalLabel"), {TextId::Interval}), row, 3);
    encodeIntervalBox = newTextBox(QStringLiteral("encodeIntervalBox"), BatchField::Interval);
    groups->addWidget(encodeIntervalBox, row, 4);
    encodeRandomCheck = newCheck(QStringLiteral("encodeRandomCheck"), {TextId::Random});
    groups->addWidget(encodeRandomCheck, row, 5);
    addOrderOptions(groups, row, "encode", encodeAscendingOption, encodeDescendingOption);

    for (QComboBox* list : {decodeStartList, encodeStartList})
        list->addItems(tones);
    return groups;
}

QLayout* BatchForm::buildSettings(int language) {
    auto* settings = new QGridLayout;
    for (int i = 0; i < BatchSettingRows; ++i) {
        const SettingList& def = kSettingLists[std::size_t(i)];
        settings->addWidget(newLabel(Named(def.name, "Label"), {def.caption}), i, 0);
        QComboBox* list = newList(Named(def.name, "List"));
        list->addItems(def.entries(language));
        list->setCurrentIndex(def.defaultEntry);
        settings->addWidget(list, i, 1);
        settingLists[std::size_t(i)] = list;
    }
    settings->addWidget(newLabel(QStringLiteral("nameLabel"), {TextId::Alias, TextId::NoText, ":"}),
                        BatchSettingRows, 0);
    nameBox = newTextBox(QStringLiteral("nameBox"), BatchField::Name);
    settings->addWidget(nameBox, BatchSettingRows, 1, Qt::AlignLeft);
    settings->setRowStretch(BatchSettingRows + 1, 1);
    return settings;
}

} // namespace kvm2
