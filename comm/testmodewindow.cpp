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

constexpr int TextCaption = 1403;
constexpr int TextRoot = 1404;
constexpr int TextDeviation = 1406;
constexpr int TextTestFrequency = 1245;
constexpr int TextBandwidth = 1128;
constexpr int TextLow = 1148;
constexpr int TextHigh = 1147;
constexpr int TextMin = 1328;
constexpr int TextMax = 1329;
constexpr int TextData = 1407;
constexpr int TextRun = 1408;
constexpr int TextOk = 1156;
constexpr int TextClose = 1348;
constexpr int TextCancel = 1157;

// Item texts 1-6; the deviation items put "QT" and "DQT" before text 1406.
constexpr std::array<int, TestItemCount> ItemTextIds = {1268, 1405, 1269, 1271, 0, 0};

// Splitter geometry in 1/1440 inch: the tree pane keeps at least 1500, the splitter stops
// 120 short of the right pane's right edge, and the right pane starts 60 after the tree pane.
constexpr int TreeMinimumUnits = 1500;
constexpr int RightStopUnits = 120;
constexpr int SplitterUnits = 60;
constexpr int TreeStartUnits = 2400;
constexpr int PaneMarginUnits = 60;

constexpr int DataBoxLength = 3;

QString ItemText(int item, int language) {
    if (item == 5)
        return QStringLiteral("QT") + LoadText(TextDeviation, language);
    if (item == 6)
        return QStringLiteral("DQT") + LoadText(TextDeviation, language);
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
    up_->setObjectName(QStringLiteral("UpDownUp"));
    down_->setObjectName(QStringLiteral("UpDownDown"));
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
    setWindowTitle(LoadText(TextCaption, language_));
    transport_ = transport ? transport : NewRadioTransport();
    session_ = new TestModeSession(*transport_, this);
    transport_->setParent(session_);
    session_->setDevice(RadioPortDevice(state.portNumber));
    buildWidgets();

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { onNodeChanged(node); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { onNodeChanged(node); });
    for (QRadioButton* option : {optDev1_[1], optDev2_[1]})
        connect(option, &QRadioButton::toggled, this, [this] { onOptionsChanged(); });
    connect(slider_, &QSlider::valueChanged, this, &TestModeWindow::onSliderChanged);
    connect(slider_, &QSlider::sliderMoved, this,
            [this](int value) { txtDev_->setText(QString::number(value)); });
    connect(upDown_, &UpDown::valueChanged, slider_, &QSlider::setValue);
    connect(cmdDev_[0], &QPushButton::clicked, this, &TestModeWindow::onRunOrOk);
    connect(cmdDev_[1], &QPushButton::clicked, this, &TestModeWindow::onCloseOrCancel);
    connect(session_, &TestModeSession::stateChanged, this, &TestModeWindow::onStateChanged);
    connect(session_, &TestModeSession::valueRead, this, &TestModeWindow::onValueRead);
    connect(session_, &TestModeSession::openFailed, this, &TestModeWindow::onOpenFailed);

    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    setIdleLook(true);

    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

int TestModeWindow::twips(int units) const {
    return qRound(units * logicalDpiX() / 1440.0);
}

void TestModeWindow::buildWidgets() {
    picTree_ = new QWidget;
    picTree_->setObjectName(QStringLiteral("PicTree"));
    tree_ = new QTreeWidget(picTree_);
    tree_->setObjectName(QStringLiteral("TreeTest"));
    tree_->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree_, {LoadText(TextRoot, language_)});
    root->setData(0, Qt::UserRole, QStringLiteral("Root"));
    for (int item = 1; item <= TestItemCount; ++item) {
        auto* node = new QTreeWidgetItem(root, {ItemText(item, language_)});
        node->setData(0, Qt::UserRole, NodeKey(item));
    }
    tree_->expandAll();
    auto* treeLayout = new QVBoxLayout(picTree_);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(tree_);

    picTest_ = new QWidget;
    picTest_->setObjectName(QStringLiteral("PicTest"));
    fraDev_ = new QGroupBox(picTest_);
    fraDev_->setObjectName(QStringLiteral("FraDev"));
    fraDev_->installEventFilter(this);

    fraDev1_ = new QGroupBox(LoadText(TextTestFrequency, language_), fraDev_);
    fraDev1_->setObjectName(QStringLiteral("fraDev1"));
    optDev1_ = {NewOption(QStringLiteral("Optdev1(0)"), LoadText(TextLow, language_), fraDev1_),
                NewOption(QStringLiteral("Optdev1(1)"), LoadText(TextHigh, language_), fraDev1_)};
    auto* frequencyLayout = new QHBoxLayout(fraDev1_);
    fraDev2_ = new QGroupBox(LoadText(TextBandwidth, language_), fraDev_);
    fraDev2_->setObjectName(QStringLiteral("fraDev2"));
    optDev2_ = {NewOption(QStringLiteral("Optdev2(0)"), QStringLiteral("25KHz"), fraDev2_),
                NewOption(QStringLiteral("Optdev2(1)"), QStringLiteral("12.5KHz"), fraDev2_)};
    auto* bandwidthLayout = new QHBoxLayout(fraDev2_);
    for (int i = 0; i < 2; ++i) {
        frequencyLayout->addWidget(optDev1_[i]);
        bandwidthLayout->addWidget(optDev2_[i]);
    }
    optDev1_[0]->setChecked(true);
    optDev2_[0]->setChecked(true);

    fraDev3_ = new QGroupBox(fraDev_);
    fraDev3_->setObjectName(QStringLiteral("fraDev3"));
    slider_ = new QSlider(Qt::Horizontal, fraDev3_);
    slider_->setObjectName(QStringLiteral("SldDev"));
    slider_->setRange(0, 255);
    slider_->setValue(0);
    // Dragging only moves the data box; the value counts when the slider is let go.
    slider_->setTracking(false);
    slider_->setMinimumWidth(twips(2400));
    lblDev_ = {new QLabel(LoadText(TextMin, language_), fraDev3_),
               new QLabel(LoadText(TextMax, language_), fraDev3_),
               new QLabel(LoadText(TextData, language_) + QStringLiteral("  :"), fraDev3_)};
    for (int i = 0; i < 3; ++i)
        lblDev_[i]->setObjectName(QStringLiteral("LblDev(%1)").arg(i));
    txtDev_ = new QLineEdit(QStringLiteral("0"), fraDev3_);
    txtDev_->setObjectName(QStringLiteral("TxtDev"));
    txtDev_->setMaxLength(DataBoxLength);
    // Typing is filtered key by key; the validator keeps pasted text to digits as well.
    txtDev_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), txtDev_));
    txtDev_->setFixedWidth(txtDev_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    txtDev_->installEventFilter(this);
    lblDev_[2]->setBuddy(txtDev_);
    upDown_ = new UpDown(fraDev3_);
    upDown_->setObjectName(QStringLiteral("UdDev"));
    upDown_->setRange(0, 255);
    upDown_->setFixedHeight(txtDev_->sizeHint().height());

    auto* valueLayout = new QGridLayout(fraDev3_);
    valueLayout->addWidget(lblDev_[0], 0, 0);
    valueLayout->addWidget(slider_, 0, 1, 1, 3);
    valueLayout->addWidget(lblDev_[1], 0, 4);
    valueLayout->addWidget(lblDev_[2], 1, 1, Qt::AlignRight);
    auto* dataBox = new QHBoxLayout;
    dataBox->setSpacing(0);
    dataBox->addWidget(txtDev_);
    dataBox->addWidget(upDown_);
    valueLayout->addLayout(dataBox, 1, 2, Qt::AlignLeft);
    valueLayout->setColumnStretch(3, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(fraDev1_);
    options->addWidget(fraDev2_);
    auto* frameLayout = new QVBoxLayout(fraDev_);
    frameLayout->addLayout(options);
    frameLayout->addWidget(fraDev3_);

    // The frame keeps its size; a narrower right pane cuts it off at the right.
    const int margin = twips(PaneMarginUnits);
    fraDev_->adjustSize();
    fraDev_->move(margin, 0);
    const QSize testSize(fraDev_->width() + 2 * margin, fraDev_->height() + margin);
    picTest_->setMinimumWidth(std::max(1, twips(RightStopUnits) - twips(SplitterUnits)));

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("ImgSplit"));
    split_->addWidget(picTree_);
    split_->addWidget(picTest_);
    split_->setChildrenCollapsible(false);
    // The panes follow when the splitter is let go; meanwhile a bar shows where it would go.
    split_->setOpaqueResize(false);
    split_->setHandleWidth(twips(SplitterUnits));
    picTree_->setMinimumWidth(twips(TreeMinimumUnits));
    const int treeWidth = twips(TreeStartUnits);
    split_->setFixedSize(treeWidth + split_->handleWidth() + testSize.width(), testSize.height());
    split_->setSizes({treeWidth, testSize.width()});

    cmdDev_ = {new QPushButton(this), new QPushButton(this)};
    for (int i = 0; i < 2; ++i) {
        cmdDev_[i]->setObjectName(QStringLiteral("CmdDev(%1)").arg(i));
        // Enter belongs to the data box.
        cmdDev_[i]->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDev_[0]);
    buttons->addWidget(cmdDev_[1]);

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
    fraDev_->setTitle(node->text(0));
}

void TestModeWindow::onOptionsChanged() {
    session_->setItem(session_->item(), {optDev1_[1]->isChecked(), optDev2_[1]->isChecked()});
}

void TestModeWindow::onSliderChanged(int value) {
    txtDev_->setText(QString::number(value));
    upDown_->setValue(value);
    session_->setValue(value);
}

void TestModeWindow::commitDataBox() {
    const int value = std::min(txtDev_->text().toInt(), slider_->maximum());
    txtDev_->setText(QString::number(value));
    slider_->setValue(value);
}

bool TestModeWindow::filterDataBoxKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        commitDataBox();
        return true;
    case Qt::Key_Escape:
        txtDev_->setText(QString::number(lastValue_));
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
    if (watched == txtDev_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return filterDataBoxKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            // After the click that gave the focus, which would place the cursor instead.
            QTimer::singleShot(0, txtDev_, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            if (LeavesBox(*static_cast<QFocusEvent*>(event)))
                commitDataBox();
            break;
        default:
            break;
        }
    } else if (watched == fraDev_ && event->type() == QEvent::MouseButtonPress) {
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
    txtDev_->setText(QString::number(lastValue_));
}

void TestModeWindow::onOpenFailed() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("KV-M2"),
                    OpenFailureMessage(*transport_, portName_, language_), QMessageBox::Ok, this);
    box.exec();
}

void TestModeWindow::setIdleLook(bool idle) {
    cmdDev_[0]->setText(LoadText(idle ? TextRun : TextOk, language_));
    cmdDev_[1]->setText(LoadText(idle ? TextClose : TextCancel, language_));
    tree_->setEnabled(idle);
    fraDev1_->setEnabled(idle);
    fraDev2_->setEnabled(idle);
}

} // namespace kvm2
