#include "batch/batcheditwindow.h"

#include "batch/batchapply.h"
#include "batch/batchform.h"
#include "batch/batchinput.h"
#include "batch/uniformrandom.h"
#include "channels/cellinput.h"
#include "channels/channelrules.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "core/tonetable.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace kvm2 {

namespace {

// The character a key gives a box of the kind, null when the box takes none; the name box
// takes what a channel name can hold, as the grid's name cells do.
QChar BoxCharacter(BatchField field, QChar c) {
    switch (field) {
    case BatchField::Range:
    case BatchField::Interval:
        return c >= u'0' && c <= u'9' ? c : QChar();
    case BatchField::Start:
    case BatchField::Offset:
    case BatchField::Step:
        return IsFrequencyCharacter(c) ? c : QChar();
    case BatchField::Name:
        return NameCharacter(c);
    }
    return QChar();
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Focus going to a popup or to another application is not the user leaving the field.
bool LeavesField(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

// The window's one widget, in place before the form fills it.
QWidget* NewContents(QMdiSubWindow* window) {
    auto* contents = new QWidget;
    window->setWidget(contents);
    return contents;
}

} // namespace

// Private is the event filter and the receiver of every handler, so none of them can run
// once it is gone (the window's base classes still send events while they are destroyed).
class BatchEditWindow::Private : public QObject {
public:
    Private(BatchEditWindow* window, AppState& appState, ChannelTableModel& channelGrid);

    bool eventFilter(QObject* watched, QEvent* event) override;

    BatchEditWindow* const q;
    AppState& state;
    ChannelTableModel& grid;
    QStringList tones;
    bool closing = false;

    BatchForm form;

    int language() const { return state.languageIndex; }
    int channelCount() const { return state.channelCount; }

    template <class Handler> void onChecked(QAbstractButton* option, Handler handler);
    void connectHandlers();
    void setDefaults();

    void chooseRange(bool all);
    void chooseTxMode(BatchTxMode mode);
    void chooseEncodeMode(BatchEncodeMode mode);
    void setDecodeRandom(bool random);
    void setEncodeRandom(bool random);

    bool filterTextBoxKey(QLineEdit* box, BatchField field, QKeyEvent* event);
    void onTextChanged(QLineEdit* box);
    void validate(QLineEdit* box);
    void validateRange(bool leftFirst);
    void showChecked(QLineEdit* box, const CheckedBatchText& checked);
    void warnOutOfRange();
    void moveFocusOn();

    BatchParameters parameters() const;
    void apply();
};

BatchEditWindow::Private::Private(BatchEditWindow* window, AppState& appState,
                                  ChannelTableModel& channelGrid)
    : q(window), state(appState), grid(channelGrid), tones(ToneTable(appState.languageIndex)),
      form(NewContents(window), this, tones, appState.languageIndex) {
    connectHandlers();
}

// Unchecking an option is the other option of its group being checked, which has its own
// handler.
template <class Handler>
void BatchEditWindow::Private::onChecked(QAbstractButton* option, Handler handler) {
    connect(option, &QAbstractButton::toggled, this, [handler](bool on) {
        if (on)
            handler();
    });
}

void BatchEditWindow::Private::connectHandlers() {
    onChecked(form.rangeAllOption, [this] { chooseRange(true); });
    onChecked(form.rangeFromOption, [this] { chooseRange(false); });
    onChecked(form.txDefaultOption, [this] { chooseTxMode(BatchTxMode::Default); });
    onChecked(form.txOffsetOption, [this] { chooseTxMode(BatchTxMode::Offset); });
    onChecked(form.txStartOption, [this] { chooseTxMode(BatchTxMode::OwnStart); });
    onChecked(form.encodeDefaultOption, [this] { chooseEncodeMode(BatchEncodeMode::Default); });
    onChecked(form.encodeStartOption, [this] { chooseEncodeMode(BatchEncodeMode::OwnStart); });
    connect(form.decodeRandomCheck, &QCheckBox::toggled, this,
            [this](bool on) { setDecodeRandom(on); });
    connect(form.encodeRandomCheck, &QCheckBox::toggled, this,
            [this](bool on) { setEncodeRandom(on); });

    for (QLineEdit* box : {form.fromChannelBox, form.toChannelBox, form.rxStepBox, form.txStepBox,
                           form.decodeIntervalBox, form.encodeIntervalBox})
        connect(box, &QLineEdit::textChanged, this, [this, box] { onTextChanged(box); });

    connect(form.applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(form.closeButton, &QPushButton::clicked, q, &QWidget::close);
}

void BatchEditWindow::Private::setDefaults() {
    form.fromChannelBox->setText(QStringLiteral("1"));
    form.toChannelBox->setText(QString::number(channelCount()));
    form.rxStartBox->setText(WholeMHzText(state.bandLowerMHz));
    form.txStartBox->setText(WholeMHzText(state.bandLowerMHz));
    form.offsetBox->setText(FormatFrequency(0));
    for (QLineEdit* box :
         {form.rxStepBox, form.txStepBox, form.decodeIntervalBox, form.encodeIntervalBox})
        box->setText(QStringLiteral("0"));
    form.decodeRandomCheck->setChecked(false);
    form.encodeRandomCheck->setChecked(false);
    for (QRadioButton* option :
         {form.rangeAllOption, form.rxAscendingOption, form.txDefaultOption, form.offsetPlusOption,
          form.txAscendingOption, form.decodeAscendingOption, form.encodeDefaultOption,
          form.encodeAscendingOption})
        option->setChecked(true);
}

void BatchEditWindow::Private::chooseRange(bool all) {
    for (QLineEdit* box : {form.fromChannelBox, form.toChannelBox})
        box->setEnabled(!all);
    if (all) {
        form.fromChannelBox->setText(QStringLiteral("1"));
        form.toChannelBox->setText(QString::number(channelCount()));
    }
}

void BatchEditWindow::Private::chooseTxMode(BatchTxMode mode) {
    const bool offsetOn = mode == BatchTxMode::Offset;
    const bool ownStartOn = mode == BatchTxMode::OwnStart;
    for (QWidget* w : std::initializer_list<QWidget*>{form.offsetBox, form.offsetPlusOption,
                                                      form.offsetMinusOption})
        w->setEnabled(offsetOn);
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.txStartBox, form.txStepBox, form.txAscendingOption, form.txDescendingOption})
        w->setEnabled(ownStartOn);
    if (mode == BatchTxMode::Default) {
        form.offsetBox->setText(FormatFrequency(0));
        form.txStartBox->setText(WholeMHzText(state.bandLowerMHz));
        form.txStepBox->setText(QStringLiteral("0"));
        form.offsetPlusOption->setChecked(true);
        form.txAscendingOption->setChecked(true);
    }
}

void BatchEditWindow::Private::chooseEncodeMode(BatchEncodeMode mode) {
    const bool own = mode == BatchEncodeMode::OwnStart;
    if (!own) {
        form.encodeStartList->setCurrentIndex(Tone::None);
        form.encodeIntervalBox->setText(QStringLiteral("0"));
        // Clearing Random enables its fields; they are disabled again below.
        form.encodeRandomCheck->setChecked(false);
        form.encodeAscendingOption->setChecked(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.encodeStartList, form.encodeIntervalBox, form.encodeRandomCheck,
             form.encodeAscendingOption, form.encodeDescendingOption})
        w->setEnabled(own);
}

void BatchEditWindow::Private::setDecodeRandom(bool random) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.decodeStartList, form.decodeIntervalBox,
                                         form.decodeAscendingOption, form.decodeDescendingOption})
        w->setEnabled(!random);
}

void BatchEditWindow::Private::setEncodeRandom(bool random) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.encodeStartList, form.encodeIntervalBox,
                                         form.encodeAscendingOption, form.encodeDescendingOption})
        w->setEnabled(!random);
}

bool BatchEditWindow::Private::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (const BatchField* field = form.fieldOf(watched)) {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (type) {
        case QEvent::KeyPress:
            return filterTextBoxKey(box, *field, static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (*field != BatchField::Name)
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

bool BatchEditWindow::Private::filterTextBoxKey(QLineEdit* box, BatchField field,
                                                QKeyEvent* event) {
    const bool counted = IsCountedField(field);
    if (counted) {
        // Every key starts from the box's whole number; a text that already is one stays as it
        // is, with its selection.
        const QString whole = WholeNumberText(box->text());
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
        const int delta = event->key() == Qt::Key_Up ? -1 : 1;
        box->setText(CountedStepText(field, box->text(), delta, channelCount()));
        return true;
    }
    if (event->matches(QKeySequence::Paste))
        return true;
    const QChar c = TypedCharacter(*event);
    if (c.isNull())
        return false; // Backspace, Delete, caret movement, Tab: the box's own handling
    const QChar typed = BoxCharacter(field, c);
    if (!typed.isNull() &&
        BatchFieldTakesKey(field, box->text(), box->hasSelectedText(), channelCount()))
        box->insert(QString(typed));
    return true;
}

void BatchEditWindow::Private::onTextChanged(QLineEdit* box) {
    const QString text = BatchTextWhileTyping(*form.fieldOf(box), box->text(), channelCount());
    if (text != box->text()) {
        box->setText(text); // comes back here with the rewritten text
        return;
    }
    box->end(false);
}

void BatchEditWindow::Private::validate(QLineEdit* box) {
    const QString rowRx = CurrentRowRxText(state, grid);
    switch (*form.fieldOf(box)) {
    case BatchField::Range:
        validateRange(box == form.fromChannelBox);
        break;
    case BatchField::Start:
        showChecked(box, CheckStartText(box->text(), state, rowRx));
        break;
    case BatchField::Offset:
        showChecked(box, CheckOffsetText(box->text(), state, rowRx));
        break;
    case BatchField::Step:
        box->setText(CheckStepText(box->text(), state, rowRx));
        break;
    case BatchField::Interval:
        box->setText(CheckIntervalText(box->text()));
        break;
    case BatchField::Name:
        break;
    }
}

// The box left always takes its checked text; the other one only when it has to move along.
void BatchEditWindow::Private::validateRange(bool leftFirst) {
    const BatchRangeTexts range = CheckBatchRange(
        {form.fromChannelBox->text(), form.toChannelBox->text()}, leftFirst, channelCount());
    QLineEdit* other = leftFirst ? form.toChannelBox : form.fromChannelBox;
    const QString& otherText = leftFirst ? range.last : range.first;
    if (other->text() != otherText)
        other->setText(otherText);
    (leftFirst ? form.fromChannelBox : form.toChannelBox)
        ->setText(leftFirst ? range.first : range.last);
}

void BatchEditWindow::Private::showChecked(QLineEdit* box, const CheckedBatchText& checked) {
    box->setText(checked.text);
    if (checked.error == BatchInputError::OutOfRange)
        warnOutOfRange();
}

void BatchEditWindow::Private::warnOutOfRange() {
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("KV-M2"),
        LoadText(TextId::OutOfRange, language()).arg(state.bandLowerMHz).arg(state.bandUpperMHz),
        QMessageBox::Ok, q);
    box.exec();
}

void BatchEditWindow::Private::moveFocusOn() {
    q->focusNextChild();
}

BatchParameters BatchEditWindow::Private::parameters() const {
    BatchParameters p = BatchParametersFromTexts(form.texts());
    p.rxAscending = form.rxAscendingOption->isChecked();
    p.txMode = form.txOffsetOption->isChecked()  ? BatchTxMode::Offset
               : form.txStartOption->isChecked() ? BatchTxMode::OwnStart
                                                 : BatchTxMode::Default;
    p.offsetPlus = form.offsetPlusOption->isChecked();
    p.txAscending = form.txAscendingOption->isChecked();
    p.decodeIndex = form.decodeStartList->currentIndex();
    p.decodeRandom = form.decodeRandomCheck->isChecked();
    p.decodeAscending = form.decodeAscendingOption->isChecked();
    p.encodeMode =
        form.encodeStartOption->isChecked() ? BatchEncodeMode::OwnStart : BatchEncodeMode::Default;
    p.encodeIndex = form.encodeStartList->currentIndex();
    p.encodeRandom = form.encodeRandomCheck->isChecked();
    p.encodeAscending = form.encodeAscendingOption->isChecked();
    p.tones = tones;
    p.power = form.settingLists[PowerRow]->currentText();
    p.wide = form.settingLists[WideRow]->currentText();
    p.scanAdd = form.settingLists[ScanRow]->currentText();
    p.beatShift = form.settingLists[BeatShiftRow]->currentText();
    p.bcl = form.settingLists[BclRow]->currentText();
    p.vox = form.settingLists[VoxRow]->currentText();
    p.option = form.settingLists[OptionRow]->currentText();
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
    d->form.retranslate(language);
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
                                   QAction& action) {
    // A closed window lingers hidden until its deletion is processed.
    for (BatchEditWindow* open : area.findChildren<BatchEditWindow*>()) {
        if (!open->isHidden()) {
            open->close();
            return nullptr;
        }
    }
    auto* batch = new BatchEditWindow(state, grid);
    QObject::connect(batch, &BatchEditWindow::closed, &action,
                     [&action] { action.setChecked(false); });
    area.addSubWindow(batch);
    batch->show();
    area.setActiveSubWindow(batch);
    action.setChecked(true);
    return batch;
}

} // namespace kvm2
