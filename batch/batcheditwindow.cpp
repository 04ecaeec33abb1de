#include "batch/batcheditwindow.h"

#include "batch/batchapply.h"
#include "batch/uniformrandom.h"
#include "channels/cellinput.h"
#include "channels/channelmodel.h"
#include "channels/channelrules.h"
#include "core/channelcodec.h"
#include "core/texts.h"
#include "core/textvalue.h"
#include "core/tonetable.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <vector>

namespace kvm2 {

namespace {

namespace TextId {
constexpr int None = 0;
constexpr int RxFreq = 1121;
constexpr int TxFreq = 1122;
constexpr int TxPower = 1127;
constexpr int WideNarrow = 1128;
constexpr int Bcl = 1129;
constexpr int BeatShift = 1131;
constexpr int ScanAdd = 1132;
constexpr int All = 1244;
constexpr int Rx = 1262;
constexpr int Tx = 1263;
constexpr int OutOfRange = 1321;
constexpr int WindowCaption = 1346;
constexpr int Apply = 1347;
constexpr int Close = 1348;
constexpr int Area = 1351;
constexpr int Channel = 1352;
constexpr int From = 1353;
constexpr int To = 1354;
constexpr int Freq = 1355;
constexpr int Incept = 1356;
constexpr int Step = 1357;
constexpr int Asc = 1358;
constexpr int Desc = 1359;
constexpr int Default = 1360;
constexpr int OffsetFreq = 1361;
constexpr int Plus = 1362;
constexpr int Minus = 1363;
constexpr int Decode = 1364;
constexpr int Encode = 1365;
constexpr int Interval = 1366;
constexpr int Random = 1367;
constexpr int Vox = 1382;
constexpr int Option = 1383;
constexpr int Alias = 1398;
} // namespace TextId

constexpr int RangeMaxLength = 3;
constexpr int FrequencyMaxLength = 9;
constexpr int StepMaxLength = 6;
constexpr int IntervalMaxLength = 2;
constexpr double StepLimitKHz = 1000;
constexpr int IntervalLimit = 20;
constexpr double KHzPerMHz = 1000;
constexpr qint64 TenHzPerMHz = 100000;
// Offsets stay 5 kHz below the limit, in 10 Hz units.
constexpr qint64 OffsetMargin = 500;

// The hint beside the step boxes is not localized and not enforced.
constexpr char StepHint[] = "(5 - 1000)";
constexpr char MHzUnit[] = "(Mhz)";
constexpr char KHzUnit[] = "(KHz)";
constexpr char NameExtras[] = "%+-/=[]";

// What a text box holds, which decides its keys, change rule and validation rule.
enum class Field { Range, Start, Offset, Step, Interval, Name };

// A caption made of one or two texts and a fixed suffix, joined with nothing between.
struct Caption {
    int first;
    int second = TextId::None;
    const char* suffix = "";

    QString text(int language) const {
        QString out = LoadText(first, language);
        if (second != TextId::None)
            out += LoadText(second, language);
        return out + QLatin1String(suffix);
    }
};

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

// The per-channel option lists, top to bottom.
enum OptionRow { PowerRow, WideRow, ScanRow, BeatShiftRow, BclRow, VoxRow, OptionListRow, Rows };

struct OptionList {
    int index; ///< the index in the control name CboBatch6(i)
    int caption;
    QStringList (*entries)(int language);
    int defaultEntry;
};

constexpr std::array<OptionList, Rows> kOptionLists = {{
    {2, TextId::TxPower, PowerEntries, 0},
    {0, TextId::WideNarrow, WideEntries, 0},
    {1, TextId::ScanAdd, YesNoEntries, 0},
    {6, TextId::BeatShift, BeatShiftEntries, 0},
    {3, TextId::Bcl, YesNoEntries, 1},
    {7, TextId::Vox, YesNoEntries, 1},
    {8, TextId::Option, OptionEntries, 0},
}};

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

qint64 WholeValue(const QString& text) {
    return RoundHalfEvenToInt(NumericValue(text));
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The character as the name box takes it (letters upper-cased); null when it takes none.
QChar NameBoxCharacter(QChar c) {
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - (u'a' - u'A'));
    if ((c >= u'A' && c <= u'Z') || IsDigit(c) || c == u' ' ||
        QLatin1String(NameExtras).contains(c))
        return c;
    return QChar();
}

// Focus going to a popup or to another application is not the user leaving the field.
bool LeavesField(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

// Private is the event filter and the receiver of every handler, so none of them can run
// once it is gone (the window's base classes still send events while they are destroyed).
class BatchEditWindow::Private : public QObject {
public:
    Private(BatchEditWindow* form, AppState& appState, ChannelTableModel& channelGrid);

    bool eventFilter(QObject* watched, QEvent* event) override;

    BatchEditWindow* const q;
    AppState& state;
    ChannelTableModel& grid;
    QStringList tones;
    int first = 1;
    int last = 1;
    bool closing = false;

    std::vector<std::pair<QWidget*, Caption>> captions;
    QHash<const QObject*, Field> fields;

    QWidget* picture = nullptr;
    std::array<QRadioButton*, 2> rangeChoice{};
    std::array<QLineEdit*, 2> rangeBox{};
    QLineEdit* rxStart = nullptr;
    QLineEdit* rxStep = nullptr;
    std::array<QRadioButton*, 2> rxOrder{};
    std::array<QRadioButton*, 3> txMode{};
    QLineEdit* offset = nullptr;
    std::array<QRadioButton*, 2> offsetSign{};
    QLineEdit* txStart = nullptr;
    QLineEdit* txStep = nullptr;
    std::array<QRadioButton*, 2> txOrder{};
    QComboBox* decodeStart = nullptr;
    QLineEdit* decodeInterval = nullptr;
    QCheckBox* decodeRandom = nullptr;
    std::array<QRadioButton*, 2> decodeOrder{};
    std::array<QRadioButton*, 2> encodeMode{};
    QComboBox* encodeStart = nullptr;
    QLineEdit* encodeInterval = nullptr;
    QCheckBox* encodeRandom = nullptr;
    std::array<QRadioButton*, 2> encodeOrder{};
    std::array<QComboBox*, Rows> optionLists{};
    QLineEdit* name = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* closeButton = nullptr;

    int language() const { return state.languageIndex; }
    int channelCount() const { return state.channelCount; }
    QString bandLowerText() const { return FormatFrequency(state.bandLowerMHz * TenHzPerMHz); }

    QLabel* newLabel(const QString& objectName, Caption caption);
    QRadioButton* newOption(const QString& objectName, Caption caption, QButtonGroup*& group);
    QCheckBox* newCheck(const QString& objectName, Caption caption);
    QLineEdit* newTextBox(const QString& objectName, Field field, int maxLength,
                          const QString& widest);
    QComboBox* newList(const QString& objectName);
    void buildWidgets();
    void connectHandlers();
    void setDefaults();

    void chooseRange(bool all);
    void chooseTxMode(BatchTxMode mode);
    void chooseEncodeMode(BatchEncodeMode mode);
    void setDecodeRandom(bool random);
    void setEncodeRandom(bool random);

    bool filterTextBoxKey(QLineEdit* box, Field field, QKeyEvent* event);
    bool accepts(const QLineEdit* box, Field field, QChar c) const;
    void stepBox(QLineEdit* box, Field field, int delta);
    void onRangeChanged(QLineEdit* box);
    void clampOnChange(QLineEdit* box, double limit);
    void validate(QLineEdit* box);
    void validateRange(int which);
    void validateStart(QLineEdit* box);
    void validateOffset();
    void validateStep(QLineEdit* box);
    void validateInterval(QLineEdit* box);
    void warnOutOfRange();
    void moveFocusOn();

    BatchParameters parameters() const;
    void apply();
};

BatchEditWindow::Private::Private(BatchEditWindow* form, AppState& appState,
                                  ChannelTableModel& channelGrid)
    : q(form), state(appState), grid(channelGrid), tones(ToneTable(appState.languageIndex)) {
    buildWidgets();
    connectHandlers();
}

QLabel* BatchEditWindow::Private::newLabel(const QString& objectName, Caption caption) {
    auto* label = new QLabel(picture);
    label->setObjectName(objectName);
    captions.emplace_back(label, caption);
    return label;
}

// Consecutive options with the same group variable are one exclusive group.
QRadioButton* BatchEditWindow::Private::newOption(const QString& objectName, Caption caption,
                                                  QButtonGroup*& group) {
    if (!group)
        group = new QButtonGroup(this);
    auto* option = new QRadioButton(picture);
    option->setObjectName(objectName);
    option->installEventFilter(this);
    group->addButton(option);
    captions.emplace_back(option, caption);
    return option;
}

QCheckBox* BatchEditWindow::Private::newCheck(const QString& objectName, Caption caption) {
    auto* check = new QCheckBox(picture);
    check->setObjectName(objectName);
    check->installEventFilter(this);
    captions.emplace_back(check, caption);
    return check;
}

QLineEdit* BatchEditWindow::Private::newTextBox(const QString& objectName, Field field,
                                                int maxLength, const QString& widest) {
    auto* box = new QLineEdit(picture);
    box->setObjectName(objectName);
    box->setMaxLength(maxLength);
    // Only keys reach the boxes: pasted or dropped text would pass by the key rules.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    // Wide enough for the longest text the box takes, from the font in use: the width the
    // box's own size hint gives to 17 'x', minus those, plus the sample and room for the caret.
    const QFontMetrics metrics(box->font());
    const int chrome = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    box->setFixedWidth(chrome + metrics.horizontalAdvance(widest) + metrics.averageCharWidth());
    box->installEventFilter(this);
    fields.insert(box, field);
    return box;
}

QComboBox* BatchEditWindow::Private::newList(const QString& objectName) {
    auto* list = new QComboBox(picture);
    list->setObjectName(objectName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->installEventFilter(this);
    return list;
}

void BatchEditWindow::Private::buildWidgets() {
    picture = new QWidget;
    picture->setObjectName(QStringLiteral("Picture1"));
    q->setWidget(picture);
    using namespace TextId;
    const QString rangeWidest = QStringLiteral("888");
    const QString frequencyWidest = QStringLiteral("888.88888");
    const QString stepWidest = QStringLiteral("8888.8");
    const QString intervalWidest = QStringLiteral("88");

    // Created in reading order, which is also the order Tab and Enter move through.
    auto* range = new QHBoxLayout;
    range->addWidget(newLabel(Indexed("lblBatch1", 0), {Area}));
    QButtonGroup* rangeGroup = nullptr;
    rangeChoice[0] = newOption(Indexed("OptBatch1", 0), {All, Channel}, rangeGroup);
    rangeChoice[1] = newOption(Indexed("OptBatch1", 1), {From, Channel}, rangeGroup);
    range->addWidget(rangeChoice[0]);
    range->addWidget(rangeChoice[1]);
    rangeBox[0] = newTextBox(Indexed("TxtBatch0", 0), Field::Range, RangeMaxLength, rangeWidest);
    range->addWidget(rangeBox[0]);
    range->addWidget(newLabel(Indexed("lblBatch1", 1), {To, Channel}));
    rangeBox[1] = newTextBox(Indexed("TxtBatch0", 1), Field::Range, RangeMaxLength, rangeWidest);
    range->addWidget(rangeBox[1]);
    range->addStretch();

    // Columns: group caption, choice or caption, start box or list, second caption, second box,
    // hint or Random, ascending, descending.
    auto* groups = new QGridLayout;
    int row = 0;
    const auto separator = [&] {
        auto* line = new QFrame(picture);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        groups->addWidget(line, row++, 0, 1, 8);
    };
    const auto hint = [&](int index) {
        auto* label = new QLabel(QLatin1String(StepHint), picture);
        label->setObjectName(Indexed("lblBatchHint", index));
        return label;
    };

    groups->addWidget(newLabel(Indexed("lblBatch2", 0), {RxFreq, None, ":"}), row, 0);
    groups->addWidget(newLabel(Indexed("lblBatch2", 1), {Incept, Freq, MHzUnit}), row, 1);
    rxStart =
        newTextBox(Indexed("TxtBatch1", 1), Field::Start, FrequencyMaxLength, frequencyWidest);
    groups->addWidget(rxStart, row, 2);
    groups->addWidget(newLabel(Indexed("lblBatch2", 2), {Rx, Step, KHzUnit}), row, 3);
    rxStep = newTextBox(Indexed("TxtBatch2", 1), Field::Step, StepMaxLength, stepWidest);
    groups->addWidget(rxStep, row, 4);
    groups->addWidget(hint(1), row, 5);
    QButtonGroup* rxOrderGroup = nullptr;
    rxOrder[0] = newOption(Indexed("OptBatch2A", 0), {Asc}, rxOrderGroup);
    rxOrder[1] = newOption(Indexed("OptBatch2A", 1), {Desc}, rxOrderGroup);
    groups->addWidget(rxOrder[0], row, 6);
    groups->addWidget(rxOrder[1], row++, 7);
    separator();

    groups->addWidget(newLabel(Indexed("lblBatch3", 0), {TxFreq, None, ":"}), row, 0);
    QButtonGroup* txModeGroup = nullptr;
    txMode[0] = newOption(Indexed("OptBatch3", 0), {Default}, txModeGroup);
    groups->addWidget(txMode[0], row++, 1);
    txMode[1] = newOption(Indexed("OptBatch3", 1), {OffsetFreq, None, MHzUnit}, txModeGroup);
    groups->addWidget(txMode[1], row, 1);
    offset =
        newTextBox(Indexed("TxtBatch1", 2), Field::Offset, FrequencyMaxLength, frequencyWidest);
    groups->addWidget(offset, row, 2);
    QButtonGroup* signGroup = nullptr;
    offsetSign[0] = newOption(Indexed("OptBatch3A", 0), {Plus}, signGroup);
    offsetSign[1] = newOption(Indexed("OptBatch3A", 1), {Minus}, signGroup);
    groups->addWidget(offsetSign[0], row, 6);
    groups->addWidget(offsetSign[1], row++, 7);
    txMode[2] = newOption(Indexed("OptBatch3", 2), {Incept, Freq, MHzUnit}, txModeGroup);
    groups->addWidget(txMode[2], row, 1);
    txStart =
        newTextBox(Indexed("TxtBatch1", 3), Field::Start, FrequencyMaxLength, frequencyWidest);
    groups->addWidget(txStart, row, 2);
    groups->addWidget(newLabel(Indexed("lblBatch3", 3), {Tx, Step, KHzUnit}), row, 3);
    txStep = newTextBox(Indexed("TxtBatch2", 2), Field::Step, StepMaxLength, stepWidest);
    groups->addWidget(txStep, row, 4);
    groups->addWidget(hint(2), row, 5);
    QButtonGroup* txOrderGroup = nullptr;
    txOrder[0] = newOption(Indexed("OptBatch3B", 0), {Asc}, txOrderGroup);
    txOrder[1] = newOption(Indexed("OptBatch3B", 1), {Desc}, txOrderGroup);
    groups->addWidget(txOrder[0], row, 6);
    groups->addWidget(txOrder[1], row++, 7);
    separator();

    groups->addWidget(newLabel(Indexed("lblBatch4", 0), {Decode, None, ":"}), row, 0);
    groups->addWidget(newLabel(Indexed("lblBatch4", 1), {Incept}), row, 1);
    decodeStart = newList(Indexed("CboBatch", 0));
    groups->addWidget(decodeStart, row, 2);
    groups->addWidget(newLabel(Indexed("lblBatch4", 2), {Interval}), row, 3);
    decodeInterval =
        newTextBox(Indexed("TxtBatch3", 1), Field::Interval, IntervalMaxLength, intervalWidest);
    groups->addWidget(decodeInterval, row, 4);
    decodeRandom = newCheck(QStringLiteral("ChkBatch4"), {Random});
    groups->addWidget(decodeRandom, row, 5);
    QButtonGroup* decodeOrderGroup = nullptr;
    decodeOrder[0] = newOption(Indexed("OptBatch4A", 0), {Asc}, decodeOrderGroup);
    decodeOrder[1] = newOption(Indexed("OptBatch4A", 1), {Desc}, decodeOrderGroup);
    groups->addWidget(decodeOrder[0], row, 6);
    groups->addWidget(decodeOrder[1], row++, 7);
    separator();

    groups->addWidget(newLabel(Indexed("lblBatch5", 0), {Encode, None, ":"}), row, 0);
    QButtonGroup* encodeModeGroup = nullptr;
    encodeMode[0] = newOption(Indexed("OptBatch5", 0), {Default}, encodeModeGroup);
    groups->addWidget(encodeMode[0], row++, 1);
    encodeMode[1] = newOption(Indexed("OptBatch5", 1), {Incept}, encodeModeGroup);
    groups->addWidget(encodeMode[1], row, 1);
    encodeStart = newList(Indexed("CboBatch", 1));
    groups->addWidget(encodeStart, row, 2);
    groups->addWidget(newLabel(Indexed("lblBatch5", 2), {Interval}), row, 3);
    encodeInterval =
        newTextBox(Indexed("TxtBatch3", 2), Field::Interval, IntervalMaxLength, intervalWidest);
    groups->addWidget(encodeInterval, row, 4);
    encodeRandom = newCheck(QStringLiteral("ChkBatch5"), {Random});
    groups->addWidget(encodeRandom, row, 5);
    QButtonGroup* encodeOrderGroup = nullptr;
    encodeOrder[0] = newOption(Indexed("OptBatch5A", 0), {Asc}, encodeOrderGroup);
    encodeOrder[1] = newOption(Indexed("OptBatch5A", 1), {Desc}, encodeOrderGroup);
    groups->addWidget(encodeOrder[0], row, 6);
    groups->addWidget(encodeOrder[1], row++, 7);

    for (QComboBox* list : {decodeStart, encodeStart})
        list->addItems(tones);

    auto* options = new QGridLayout;
    for (int i = 0; i < Rows; ++i) {
        const OptionList& def = kOptionLists[std::size_t(i)];
        options->addWidget(newLabel(Indexed("lblBatch6", def.index), {def.caption}), i, 0);
        QComboBox* list = newList(Indexed("CboBatch6", def.index));
        list->addItems(def.entries(language()));
        list->setCurrentIndex(def.defaultEntry);
        options->addWidget(list, i, 1);
        optionLists[std::size_t(i)] = list;
    }
    options->addWidget(newLabel(QStringLiteral("lblBatch7"), {Alias, None, ":"}), Rows, 0);
    name = newTextBox(QStringLiteral("TxtBatch7"), Field::Name, NameCharset::MaxLength,
                      QStringLiteral("WWWWW"));
    options->addWidget(name, Rows, 1, Qt::AlignLeft);
    options->setRowStretch(Rows + 1, 1);

    auto* divider = new QFrame(picture);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* body = new QHBoxLayout;
    body->addLayout(groups);
    body->addWidget(divider);
    body->addLayout(options);

    applyButton = new QPushButton(picture);
    applyButton->setObjectName(Indexed("Command1", 0));
    captions.emplace_back(applyButton, Caption{Apply});
    closeButton = new QPushButton(picture);
    closeButton->setObjectName(Indexed("Command1", 1));
    captions.emplace_back(closeButton, Caption{Close});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);

    auto* bottomLine = new QFrame(picture);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(picture);
    // The window is as large as its contents in the current language, no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(range);
    layout->addWidget(bottomLine);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

void BatchEditWindow::Private::connectHandlers() {
    connect(rangeChoice[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseRange(true);
    });
    connect(rangeChoice[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseRange(false);
    });
    const std::array<BatchTxMode, 3> txModes = {BatchTxMode::Default, BatchTxMode::Offset,
                                                BatchTxMode::OwnStart};
    for (std::size_t i = 0; i < txMode.size(); ++i)
        connect(txMode[i], &QRadioButton::toggled, this, [this, mode = txModes[i]](bool on) {
            if (on)
                chooseTxMode(mode);
        });
    connect(encodeMode[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseEncodeMode(BatchEncodeMode::Default);
    });
    connect(encodeMode[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            chooseEncodeMode(BatchEncodeMode::OwnStart);
    });
    connect(decodeRandom, &QCheckBox::toggled, this, [this](bool on) { setDecodeRandom(on); });
    connect(encodeRandom, &QCheckBox::toggled, this, [this](bool on) { setEncodeRandom(on); });

    for (QLineEdit* box : rangeBox)
        connect(box, &QLineEdit::textChanged, this, [this, box] { onRangeChanged(box); });
    for (QLineEdit* box : {rxStep, txStep})
        connect(box, &QLineEdit::textChanged, this,
                [this, box] { clampOnChange(box, StepLimitKHz); });
    for (QLineEdit* box : {decodeInterval, encodeInterval})
        connect(box, &QLineEdit::textChanged, this,
                [this, box] { clampOnChange(box, IntervalLimit); });

    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(closeButton, &QPushButton::clicked, q, &QWidget::close);
}

void BatchEditWindow::Private::setDefaults() {
    rangeBox[0]->setText(QStringLiteral("1"));
    rangeBox[1]->setText(QString::number(channelCount()));
    rxStart->setText(bandLowerText());
    txStart->setText(bandLowerText());
    offset->setText(FormatFrequency(0));
    for (QLineEdit* box : {rxStep, txStep, decodeInterval, encodeInterval})
        box->setText(QStringLiteral("0"));
    decodeRandom->setChecked(false);
    encodeRandom->setChecked(false);
    for (QRadioButton* option : {rangeChoice[0], rxOrder[0], txMode[0], offsetSign[0], txOrder[0],
                                 decodeOrder[0], encodeMode[0], encodeOrder[0]})
        option->setChecked(true);
}

void BatchEditWindow::Private::chooseRange(bool all) {
    for (QLineEdit* box : rangeBox)
        box->setEnabled(!all);
    if (all) {
        rangeBox[0]->setText(QStringLiteral("1"));
        rangeBox[1]->setText(QString::number(channelCount()));
    }
}

void BatchEditWindow::Private::chooseTxMode(BatchTxMode mode) {
    const bool offsetOn = mode == BatchTxMode::Offset;
    const bool ownStartOn = mode == BatchTxMode::OwnStart;
    offset->setEnabled(offsetOn);
    for (QRadioButton* option : offsetSign)
        option->setEnabled(offsetOn);
    txStart->setEnabled(ownStartOn);
    txStep->setEnabled(ownStartOn);
    for (QRadioButton* option : txOrder)
        option->setEnabled(ownStartOn);
    if (mode == BatchTxMode::Default) {
        offset->setText(FormatFrequency(0));
        txStart->setText(bandLowerText());
        txStep->setText(QStringLiteral("0"));
        offsetSign[0]->setChecked(true);
        txOrder[0]->setChecked(true);
    }
}

void BatchEditWindow::Private::chooseEncodeMode(BatchEncodeMode mode) {
    const bool own = mode == BatchEncodeMode::OwnStart;
    if (!own) {
        encodeStart->setCurrentIndex(Tone::None);
        encodeInterval->setText(QStringLiteral("0"));
        // Clearing Random enables its fields; they are disabled again below.
        encodeRandom->setChecked(false);
        encodeOrder[0]->setChecked(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{encodeStart, encodeInterval, encodeRandom,
                                                      encodeOrder[0], encodeOrder[1]})
        w->setEnabled(own);
}

void BatchEditWindow::Private::setDecodeRandom(bool random) {
    for (QWidget* w : std::initializer_list<QWidget*>{decodeStart, decodeInterval, decodeOrder[0],
                                                      decodeOrder[1]})
        w->setEnabled(!random);
}

void BatchEditWindow::Private::setEncodeRandom(bool random) {
    for (QWidget* w : std::initializer_list<QWidget*>{encodeStart, encodeInterval, encodeOrder[0],
                                                      encodeOrder[1]})
        w->setEnabled(!random);
}

bool BatchEditWindow::Private::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const auto field = fields.constFind(watched);
    if (field != fields.constEnd()) {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (type) {
        case QEvent::KeyPress:
            return filterTextBoxKey(box, *field, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (*field != Field::Name)
                box->selectAll();
            break;
        case QEvent::FocusOut:
            if (!closing && LeavesField(*static_cast<QFocusEvent*>(event)))
                validate(box);
            break;
        default:
            break;
        }
        return false;
    }
    // Options, check boxes and lists.
    if (type == QEvent::KeyPress && IsEnter(*static_cast<QKeyEvent*>(event))) {
        moveFocusOn();
        return true;
    }
    return false;
}

bool BatchEditWindow::Private::filterTextBoxKey(QLineEdit* box, Field field, QKeyEvent* event) {
    const bool counted = field == Field::Range || field == Field::Interval;
    if (counted) {
        // Every key starts from the box's whole number; a text that already is one stays as it
        // is, with its selection.
        const QString whole = QString::number(WholeValue(box->text()));
        if (box->text() != whole)
            box->setText(whole);
    }
    if (IsEnter(*event)) {
        validate(box);
        moveFocusOn();
        return true;
    }
    if (event->key() == Qt::Key_Escape)
        return true;
    if (counted && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        stepBox(box, field, event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (event->matches(QKeySequence::Paste))
        return true;
    const QChar c = TypedCharacter(*event);
    if (c.isNull())
        return false; // Backspace, Delete, caret movement, Tab: the box's own handling
    if (accepts(box, field, c))
        box->insert(QString(field == Field::Name ? NameBoxCharacter(c) : c));
    return true;
}

bool BatchEditWindow::Private::accepts(const QLineEdit* box, Field field, QChar c) const {
    const double value = NumericValue(box->text());
    switch (field) {
    case Field::Range:
        return IsDigit(c) && value <= channelCount();
    case Field::Start:
    case Field::Offset:
        return IsFrequencyCharacter(c);
    case Field::Step:
        return IsFrequencyCharacter(c) && value <= StepLimitKHz;
    case Field::Interval:
        return IsDigit(c) && value <= IntervalLimit;
    case Field::Name:
        return !NameBoxCharacter(c).isNull() &&
               (box->text().size() < NameCharset::MaxLength || box->hasSelectedText());
    }
    return false;
}

// Up counts down and Down counts up, wrapping around at the ends of the box's range.
void BatchEditWindow::Private::stepBox(QLineEdit* box, Field field, int delta) {
    const qint64 lowest = field == Field::Range ? 1 : 0;
    const qint64 highest = field == Field::Range ? channelCount() : IntervalLimit;
    qint64 value = WholeValue(box->text()) + delta;
    if (value < lowest)
        value = highest;
    else if (value > highest)
        value = lowest;
    box->setText(QString::number(value));
}

void BatchEditWindow::Private::onRangeChanged(QLineEdit* box) {
    const QString text = box->text();
    if (!text.isEmpty()) {
        const QString shortest = QString::number(qMin(WholeValue(text), qint64(channelCount())));
        if (shortest != text) {
            box->setText(shortest); // comes back here with the rewritten text
            return;
        }
    }
    box->end(false);
    first = int(qBound(qint64(0), WholeValue(rangeBox[0]->text()), qint64(255)));
    last = int(qBound(qint64(0), WholeValue(rangeBox[1]->text()), qint64(255)));
}

void BatchEditWindow::Private::clampOnChange(QLineEdit* box, double limit) {
    if (NumericValue(box->text()) > limit) {
        box->setText(QString::number(limit));
        return;
    }
    box->end(false);
}

void BatchEditWindow::Private::validate(QLineEdit* box) {
    switch (fields.value(box)) {
    case Field::Range:
        validateRange(box == rangeBox[0] ? 0 : 1);
        break;
    case Field::Start:
        validateStart(box);
        break;
    case Field::Offset:
        validateOffset();
        break;
    case Field::Step:
        validateStep(box);
        break;
    case Field::Interval:
        validateInterval(box);
        break;
    case Field::Name:
        break;
    }
}

// The first channel never ends up above the last: leaving one box moves the other along.
void BatchEditWindow::Private::validateRange(int which) {
    qint64 value = WholeValue(rangeBox[std::size_t(which)]->text());
    if (value == 0)
        value = 1;
    value = qMin(value, qint64(channelCount()));
    const QString text = QString::number(value);
    QLineEdit* other = rangeBox[std::size_t(1 - which)];
    const qint64 otherValue = WholeValue(other->text());
    if ((which == 0 && otherValue < value) || (which == 1 && otherValue > value))
        other->setText(text);
    rangeBox[std::size_t(which)]->setText(text);
}

void BatchEditWindow::Private::validateStart(QLineEdit* box) {
    const double mhz = NumericValue(box->text());
    if (mhz > state.bandUpperMHz) {
        box->setText(FormatFrequency(state.bandUpperMHz * TenHzPerMHz));
        warnOutOfRange();
    } else if (mhz < state.bandLowerMHz) {
        box->setText(bandLowerText());
        warnOutOfRange();
    } else {
        box->setText(RoundAtCurrentCell(box->text(), state, grid));
    }
}

void BatchEditWindow::Private::validateOffset() {
    if (NumericValue(offset->text()) >= state.offsetLimitMHz) {
        offset->setText(FormatFrequency(state.offsetLimitMHz * TenHzPerMHz - OffsetMargin));
        warnOutOfRange();
    } else {
        offset->setText(RoundAtCurrentCell(offset->text(), state, grid));
    }
}

// A step is a frequency difference: it takes the raster a frequency typed in the grid's
// current cell would take.
void BatchEditWindow::Private::validateStep(QLineEdit* box) {
    const double kHz = qMin(NumericValue(box->text()), StepLimitKHz);
    const QString mhz = SevenDigitText(float(kHz / KHzPerMHz));
    const double rounded = NumericValue(RoundAtCurrentCell(mhz, state, grid)) * KHzPerMHz;
    box->setText(SevenDigitText(float(rounded)));
}

void BatchEditWindow::Private::validateInterval(QLineEdit* box) {
    const qint64 value = qMin(WholeValue(box->text()), qint64(IntervalLimit));
    box->setText(QString::number(value));
}

void BatchEditWindow::Private::warnOutOfRange() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KV-M2"),
                    LoadText(TextId::OutOfRange, language()), QMessageBox::Ok, q);
    box.exec();
}

void BatchEditWindow::Private::moveFocusOn() {
    q->focusNextChild();
}

BatchParameters BatchEditWindow::Private::parameters() const {
    BatchParameters p;
    p.first = first;
    p.last = last;
    p.rxStartText = rxStart->text();
    p.rxStepKHz = NumericValue(rxStep->text());
    p.rxAscending = rxOrder[0]->isChecked();
    p.txMode = txMode[1]->isChecked()   ? BatchTxMode::Offset
               : txMode[2]->isChecked() ? BatchTxMode::OwnStart
                                        : BatchTxMode::Default;
    p.offsetMHz = NumericValue(offset->text());
    p.offsetPlus = offsetSign[0]->isChecked();
    p.txStartText = txStart->text();
    p.txStepKHz = NumericValue(txStep->text());
    p.txAscending = txOrder[0]->isChecked();
    p.decodeIndex = decodeStart->currentIndex();
    p.decodeRandom = decodeRandom->isChecked();
    p.decodeInterval = int(WholeValue(decodeInterval->text()));
    p.decodeAscending = decodeOrder[0]->isChecked();
    p.encodeMode =
        encodeMode[1]->isChecked() ? BatchEncodeMode::OwnStart : BatchEncodeMode::Default;
    p.encodeIndex = encodeStart->currentIndex();
    p.encodeRandom = encodeRandom->isChecked();
    p.encodeInterval = int(WholeValue(encodeInterval->text()));
    p.encodeAscending = encodeOrder[0]->isChecked();
    p.tones = tones;
    p.power = optionLists[PowerRow]->currentText();
    p.wide = optionLists[WideRow]->currentText();
    p.scanAdd = optionLists[ScanRow]->currentText();
    p.beatShift = optionLists[BeatShiftRow]->currentText();
    p.bcl = optionLists[BclRow]->currentText();
    p.vox = optionLists[VoxRow]->currentText();
    p.option = optionLists[OptionListRow]->currentText();
    p.name = name->text();
    return p;
}

void BatchEditWindow::Private::apply() {
    ApplyBatch(parameters(), state, grid, ProgramRandom());
}

BatchEditWindow::BatchEditWindow(AppState& state, ChannelTableModel& grid, QWidget* parent)
    : QMdiSubWindow(parent), d(std::make_unique<Private>(this, state, grid)) {
    setObjectName(QStringLiteral("batchEditWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A form of fixed layout: it can be minimized but not resized or maximized.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    retranslate();
    d->setDefaults();
}

BatchEditWindow::~BatchEditWindow() = default;

void BatchEditWindow::retranslate() {
    const int language = d->language();
    setWindowTitle(LoadText(TextId::WindowCaption, language));
    for (const auto& [widget, caption] : d->captions) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(caption.text(language));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(caption.text(language));
    }
    for (int i = 0; i < Rows; ++i) {
        QComboBox* list = d->optionLists[std::size_t(i)];
        const QStringList entries = kOptionLists[std::size_t(i)].entries(language);
        for (int e = 0; e < entries.size(); ++e)
            list->setItemText(e, entries.at(e));
    }
    for (QComboBox* list : {d->decodeStart, d->encodeStart})
        list->setItemText(Tone::None, ToneText(Tone::None, language));
    // The captions of the other language take another width.
    if (isVisible())
        adjustSize();
}

void BatchEditWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // Only inside the area does the window know its title bar and frame.
    if (!event->spontaneous())
        adjustSize();
}

void BatchEditWindow::closeEvent(QCloseEvent* event) {
    // The focus leaving a box as the window goes is no edit to validate.
    d->closing = true;
    QMdiSubWindow::closeEvent(event);
    d->closing = event->isAccepted();
    if (d->closing)
        emit closed();
}

BatchEditWindow* ToggleBatchWindow(QMdiArea& area, AppState& state, ChannelTableModel& grid,
                                   QAction& tool) {
    // A closed window lingers hidden until its deletion is processed.
    for (BatchEditWindow* open : area.findChildren<BatchEditWindow*>()) {
        if (!open->isHidden()) {
            open->close();
            return nullptr;
        }
    }
    auto* batch = new BatchEditWindow(state, grid);
    QObject::connect(batch, &BatchEditWindow::closed, &tool, [&tool] { tool.setChecked(false); });
    area.addSubWindow(batch);
    batch->show();
    area.setActiveSubWindow(batch);
    tool.setChecked(true);
    return batch;
}

} // namespace kvm2
