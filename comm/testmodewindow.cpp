#include "comm/testmodewindow.h"

#include "comm/radiotransport.h"
#include "comm/transport.h"
#include "core/appstate.h"
#include "core/texts.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

// Item texts 1-6; the deviation items put "QT" and "DQT" before text 1406.
constexpr std::array<TextId, TestItemCount> ItemTextIds = {
    TextId::RFHighPower,  TextId::RFMidPower, TextId::RFLowPower,
    TextId::MaxDeviation, TextId::NoText,     TextId::NoText};

// Splitter geometry in device-independent pixels: the tree pane keeps at least 100, the
// splitter stops 8 short of the right pane's right edge, and the right pane starts 4 after the
// tree pane.
constexpr int TreeMinimumWidth = 100;
constexpr int RightStopWidth = 8;
constexpr int SplitterWidth = 4;
constexpr int TreeStartWidth = 160;
constexpr int PaneMargin = 4;
constexpr int SliderMinimumWidth = 160;

constexpr int DataBoxLength = 3;

QString ItemText(int item, int language) {
    if (item == 5)
        return QStringLiteral("QT") + LoadText(TextId::Deviation, language);
    if (item == 6)
        return QStringLiteral("DQT") + LoadText(TextId::Deviation, language);
    return LoadText(ItemTextIds.at(item - 1), language);
}

QString NodeKey(int item) {
    return QStringLiteral("A%1").arg(item);
}

QRadioButton* NewOption(const QString& name, const QString& text, QWidget* parent) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(name);
    return option;
}

// Focus that moves to a popup or to another application is not the user leaving the box.
bool LeavesBox(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setObjectName(QStringLiteral("upButton"));
    down_->setObjectName(QStringLiteral("downButton"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addWidget(button);
    }
    connect(up_, &QToolButton::clicked, this, [this] { setValue(value_ + 1); });
    connect(down_, &QToolButton::clicked, this, [this] { setValue(value_ - 1); });
}

void UpDown::setValue(int value) {
    value = qBound(minimum_, value, maximum_);
    if (value == value_)
        return;
    value_ = value;
    emit valueChanged(value_);
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    setValue(value_);
}

TestModeWindow::TestModeWindow(const AppState& state, Transport* transport, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      language_(state.languageIndex), portName_(QStringLiteral("COM%1").arg(state.portNumber)) {
    setObjectName(QStringLiteral("testModeWindow"));
    setWindowTitle(LoadText(TextId::TestModeTitle, language_));
    transport_ = transport ? transport : NewRadioTransport();
    session_ = new TestModeSession(*transport_, this);
    transport_->setParent(session_);
    session_->setDevice(RadioPortDevice(state.portNumber));
    buildWidgets();

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { onNodeChanged(node); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { onNodeChanged(node); });
    for (QRadioButton* option : {testFrequencyOptions_[1], bandwidthOptions_[1]})
        connect(option, &QRadioButton::toggled, this, [this] { onOptionsChanged(); });
    connect(slider_, &QSlider::valueChanged, this, &TestModeWindow::onSliderChanged);
    connect(slider_, &QSlider::sliderMoved, this,
            [this](int value) { valueBox_->setText(QString::number(value)); });
    connect(upDown_, &UpDown::valueChanged, slider_, &QSlider::setValue);
    connect(runOkButton_, &QPushButton::clicked, this, &TestModeWindow::onRunOrOk);
    connect(closeCancelButton_, &QPushButton::clicked, this, &TestModeWindow::onCloseOrCancel);
    connect(session_, &TestModeSession::stateChanged, this, &TestModeWindow::onStateChanged);
    connect(session_, &TestModeSession::valueRead, this, &TestModeWindow::onValueRead);
    connect(session_, &TestModeSession::openFailed, this, &TestModeWindow::onOpenFailed);

    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    setIdleLook(true);

    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TestModeWindow::buildWidgets() {
    itemPane_ = new QWidget;
    itemPane_->setObjectName(QStringLiteral("itemPane"));
    tree_ = new QTreeWidget(itemPane_);
    tree_->setObjectName(QStringLiteral("itemTree"));
    tree_->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree_, {LoadText(TextId::Root, language_)});
    root->setData(0, Qt::UserRole, QStringLiteral("Root"));
    for (int item = 1; item <= TestItemCount; ++item) {
        auto* node = new QTreeWidgetItem(root, {ItemText(item, language_)});
        node->setData(0, Qt::UserRole, NodeKey(item));
    }
    tree_->expandAll();
    auto* treeLayout = new QVBoxLayout(itemPane_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(tree_);

    valuePane_ = new QWidget;
    valuePane_->setObjectName(QStringLiteral("valuePane"));
    itemFrame_ = new QGroupBox(valuePane_);
    itemFrame_->setObjectName(QStringLiteral("itemFrame"));
    itemFrame_->installEventFilter(this);

    testFrequencyGroup_ = new QGroupBox(LoadText(TextId::TestFrequency, language_), itemFrame_);
    testFrequencyGroup_->setObjectName(QStringLiteral("testFrequencyGroup"));
    testFrequencyOptions_ = {NewOption(QStringLiteral("lowOption"),
                                       LoadText(TextId::Low, language_), testFrequencyGroup_),
                             NewOption(QStringLiteral("highOption"),
                                       LoadText(TextId::High, language_), testFrequencyGroup_)};
    auto* frequencyLayout = new QHBoxLayout(testFrequencyGroup_);
    bandwidthGroup_ = new QGroupBox(LoadText(TextId::Bandwidth, language_), itemFrame_);
    bandwidthGroup_->setObjectName(QStringLiteral("bandwidthGroup"));
    bandwidthOptions_ = {
        NewOption(QStringLiteral("wideOption"), QStringLiteral("25KHz"), bandwidthGroup_),
        NewOption(QStringLiteral("narrowOption"), QStringLiteral("12.5KHz"), bandwidthGroup_)};
    auto* bandwidthLayout = new QHBoxLayout(bandwidthGroup_);
    for (int i = 0; i < 2; ++i) {
        frequencyLayout->addWidget(testFrequencyOptions_[i]);
        bandwidthLayout->addWidget(bandwidthOptions_[i]);
    }
    testFrequencyOptions_[0]->setChecked(true);
    bandwidthOptions_[0]->setChecked(true);

    valueGroup_ = new QGroupBox(itemFrame_);
    valueGroup_->setObjectName(QStringLiteral("valueGroup"));
    slider_ = new QSlider(Qt::Horizontal, valueGroup_);
    slider_->setObjectName(QStringLiteral("valueSlider"));
    slider_->setRange(0, 255);
    slider_->setValue(0);
    // Dragging only moves the data box; the value counts when the slider is let go.
    slider_->setTracking(false);
    slider_->setMinimumWidth(SliderMinimumWidth);
    valueLabels_ = {
        new QLabel(LoadText(TextId::Min, language_), valueGroup_),
        new QLabel(LoadText(TextId::Max, language_), valueGroup_),
        new QLabel(LoadText(TextId::Data, language_) + QStringLiteral("  :"), valueGroup_)};
    valueLabels_[0]->setObjectName(QStringLiteral("minimumLabel"));
    valueLabels_[1]->setObjectName(QStringLiteral("maximumLabel"));
    valueLabels_[2]->setObjectName(QStringLiteral("dataLabel"));
    valueBox_ = new QLineEdit(QStringLiteral("0"), valueGroup_);
    valueBox_->setObjectName(QStringLiteral("valueBox"));
    valueBox_->setMaxLength(DataBoxLength);
    // Typing is filtered key by key; the validator keeps pasted text to digits as well.
    valueBox_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), valueBox_));
    valueBox_->setFixedWidth(valueBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                             12);
    valueBox_->installEventFilter(this);
    valueLabels_[2]->setBuddy(valueBox_);
    upDown_ = new UpDown(valueGroup_);
    upDown_->setObjectName(QStringLiteral("valueUpDown"));
    upDown_->setRange(0, 255);
    upDown_->setFixedHeight(valueBox_->sizeHint().height());

    auto* valueLayout = new QGridLayout(valueGroup_);
    valueLayout->addWidget(valueLabels_[0], 0, 0);
    valueLayout->addWidget(slider_, 0, 1, 1, 3);
    valueLayout->addWidget(valueLabels_[1], 0, 4);
    valueLayout->addWidget(valueLabels_[2], 1, 1, Qt::AlignRight);
    auto* dataBox = new QHBoxLayout;
    dataBox->setSpacing(0);
    dataBox->addWidget(valueBox_);
    dataBox->addWidget(upDown_);
    valueLayout->addLayout(dataBox, 1, 2, Qt::AlignLeft);
    valueLayout->setColumnStretch(3, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(testFrequencyGroup_);
    options->addWidget(bandwidthGroup_);
    auto* frameLayout = new QVBoxLayout(itemFrame_);
    frameLayout->addLayout(options);
    frameLayout->addWidget(valueGroup_);

    // The frame keeps its size; a narrower right pane cuts it off at the right.
    const int margin = PaneMargin;
    itemFrame_->adjustSize();
    itemFrame_->move(margin, 0);
    const QSize testSize(itemFrame_->width() + 2 * margin, itemFrame_->height() + margin);
    valuePane_->setMinimumWidth(RightStopWidth - SplitterWidth);

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("splitter"));
    split_->addWidget(itemPane_);
    split_->addWidget(valuePane_);
    split_->setChildrenCollapsible(false);
    // The panes follow when the splitter is let go; meanwhile a bar shows where it would go.
    split_->setOpaqueResize(false);
    split_->setHandleWidth(SplitterWidth);
    itemPane_->setMinimumWidth(TreeMinimumWidth);
    const int treeWidth = TreeStartWidth;
    split_->setFixedSize(treeWidth + split_->handleWidth() + testSize.width(), testSize.height());
    split_->setSizes({treeWidth, testSize.width()});

    runOkButton_ = new QPushButton(this);
    runOkButton_->setObjectName(QStringLiteral("runOkButton"));
    closeCancelButton_ = new QPushButton(this);
    closeCancelButton_->setObjectName(QStringLiteral("closeCancelButton"));
    // Enter belongs to the data box.
    for (QPushButton* button : {runOkButton_, closeCancelButton_})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(runOkButton_);
    buttons->addWidget(closeCancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TestModeWindow::onNodeChanged(QTreeWidgetItem* node) {
    if (!node)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    if (key == QLatin1String("Root")) {
        // The root is no item: the first one stands in for it.
        QTreeWidgetItem* first = node->child(0);
        if (tree_->currentItem() == first)
            onNodeChanged(first);
        else
            tree_->setCurrentItem(first);
        return;
    }
    const int item = key.mid(1).toInt();
    session_->setItem(item, session_->options());
    const int maximum = TestItemMaximum(item);
    // A value above the new maximum comes down to it; the data box and up-down follow.
    slider_->setMaximum(maximum);
    upDown_->setRange(0, maximum);
    itemFrame_->setTitle(node->text(0));
}

void TestModeWindow::onOptionsChanged() {
    session_->setItem(session_->item(),
                      {testFrequencyOptions_[1]->isChecked(), bandwidthOptions_[1]->isChecked()});
}

void TestModeWindow::onSliderChanged(int value) {
    valueBox_->setText(QString::number(value));
    upDown_->setValue(value);
    session_->setValue(value);
}

void TestModeWindow::commitDataBox() {
    const int value = std::min(valueBox_->text().toInt(), slider_->maximum());
    valueBox_->setText(QString::number(value));
    slider_->setValue(value);
}

bool TestModeWindow::filterDataBoxKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitDataBox();
        return true;
    case Qt::Key_Escape:
        valueBox_->setText(QString::number(lastValue_));
        return true;
    case Qt::Key_Backspace:
        return false;
    default:
        break;
    }
    const QString text = event->text();
    const bool character = !text.isEmpty() && text.at(0).isPrint();
    // Digits go in, other characters nowhere; keys without a character (arrows, Delete, Tab)
    // keep their usual meaning.
    return character && !text.at(0).isDigit();
}

bool TestModeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == valueBox_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return filterDataBoxKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            // After the click that gave the focus, which would place the cursor instead.
            QTimer::singleShot(0, valueBox_, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            if (LeavesBox(*static_cast<QFocusEvent*>(event)))
                commitDataBox();
            break;
        default:
            break;
        }
    } else if (watched == itemFrame_ && event->type() == QEvent::MouseButtonPress) {
        commitDataBox();
    }
    return QDialog::eventFilter(watched, event);
}

void TestModeWindow::onRunOrOk() {
    if (session_->state() == TestState::Idle)
        session_->start();
    else
        session_->storeAndLeave();
}

void TestModeWindow::onCloseOrCancel() {
    if (session_->state() == TestState::Idle)
        QDialog::reject();
    else
        session_->leaveWithoutStoring();
}

void TestModeWindow::reject() {
    const TestState state = session_->state();
    if (state == TestState::Idle) {
        QDialog::reject();
        return;
    }
    closeWhenIdle_ = true;
    if (state != TestState::Storing && state != TestState::Leaving)
        session_->leaveWithoutStoring();
}

void TestModeWindow::onStateChanged(TestState state) {
    switch (state) {
    case TestState::Idle:
        setIdleLook(true);
        if (closeWhenIdle_)
            QDialog::reject();
        break;
    case TestState::Adjusting:
    case TestState::SendingAdjust:
        setIdleLook(false);
        break;
    default:
        break;
    }
}

void TestModeWindow::onValueRead(int value) {
    // A value beyond the slider's range shows as the nearest end of it.
    slider_->setValue(value);
    lastValue_ = slider_->value();
    valueBox_->setText(QString::number(lastValue_));
}

void TestModeWindow::onOpenFailed() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KV-M2"),
                    transport_->openFailureMessage(portName_).text(language_), QMessageBox::Ok,
                    this);
    box.exec();
}

void TestModeWindow::setIdleLook(bool idle) {
    runOkButton_->setText(LoadText(idle ? TextId::Run : TextId::Ok, language_));
    closeCancelButton_->setText(LoadText(idle ? TextId::Close : TextId::Cancel, language_));
    tree_->setEnabled(idle);
    testFrequencyGroup_->setEnabled(idle);
    bandwidthGroup_->setEnabled(idle);
}

} // namespace kvm2
