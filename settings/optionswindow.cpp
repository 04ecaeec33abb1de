#include "settings/optionswindow.h"

#include "core/appstate.h"
#include "core/texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvm2 {

namespace {

// The lists outside the VOX frame, top to bottom; the frame follows them.
constexpr int OuterLists[] = {SqLevel,   BatterySave, Tot,      ScanMode,      Beep,
                              RogerTone, Apo,         WorkMode, ChannelDisplay};
constexpr int FrameLists[] = {VoxGain, VoxDelay};

} // namespace

OptionsWindow::OptionsWindow(Workspace& workspace, QWidget* parent)
    : QMdiSubWindow(parent, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ws_(workspace) {
    setObjectName(QStringLiteral("optionsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* body = new QWidget;
    for (int f = 0; f < FeatureListCount; ++f) {
        labels_[f] = new QLabel(body);
        labels_[f]->setObjectName(QStringLiteral("featureLabel%1").arg(f));
        lists_[f] = new QComboBox(body);
        lists_[f]->setObjectName(QStringLiteral("featureList%1").arg(f));
        lists_[f]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        lists_[f]->addItems(FeatureEntries(f, language()));
        labels_[f]->setBuddy(lists_[f]);
        lists_[f]->installEventFilter(this);
    }
    voxGroup_ = new QGroupBox(body);
    voxGroup_->setObjectName(QStringLiteral("voxGroup"));
    voxInhibitCheckBox_ = new QCheckBox(voxGroup_);
    voxInhibitCheckBox_->setObjectName(QStringLiteral("voxInhibitCheckBox"));
    voxInhibitCheckBox_->installEventFilter(this);
    okButton_ = new QPushButton(body);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_ = new QPushButton(body);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // Enter on a focused button presses it, as it does in the program's dialogs.
    okButton_->setAutoDefault(true);
    cancelButton_->setAutoDefault(true);

    auto* outer = new QGridLayout;
    int row = 0;
    for (int f : OuterLists) {
        outer->addWidget(labels_[f], row, 0);
        outer->addWidget(lists_[f], row, 1);
        ++row;
    }
    auto* inner = new QGridLayout(voxGroup_);
    row = 0;
    for (int f : FrameLists) {
        inner->addWidget(labels_[f], row, 0);
        inner->addWidget(lists_[f], row, 1);
        ++row;
    }
    inner->addWidget(voxInhibitCheckBox_, row, 0, 1, 2);
    outer->addWidget(voxGroup_, static_cast<int>(std::size(OuterLists)), 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(outer);
    layout->addLayout(buttons);
    setWidget(body);

    // The focus runs top to bottom as the controls are shown.
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };
    for (int f : OuterLists)
        chain(lists_[f]);
    for (int f : FrameLists)
        chain(lists_[f]);
    chain(voxInhibitCheckBox_);
    chain(okButton_);
    chain(cancelButton_);

    connect(okButton_, &QPushButton::clicked, this, [this] {
        writeToImage();
        close();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);

    retranslate();
    readFromImage();
    lists_[SqLevel]->setFocus();
}

int OptionsWindow::language() const {
    return ws_.state.languageIndex;
}

void OptionsWindow::retranslate() {
    const int lang = language();
    setWindowTitle(LoadText(TextId::OptionsWindowTitle, lang));
    okButton_->setText(LoadText(TextId::Ok, lang));
    cancelButton_->setText(LoadText(TextId::Cancel, lang));
    voxGroup_->setTitle(LoadText(TextId::VoxFrame, lang));
    voxInhibitCheckBox_->setText(FeatureLabel(VoxInhibit, lang));
    voxInhibitCheckBox_->setToolTip(FeatureTip(VoxInhibit, lang));
    for (int f = 0; f < FeatureListCount; ++f) {
        labels_[f]->setText(FeatureLabel(f, lang));
        labels_[f]->setToolTip(FeatureTip(f, lang));
        lists_[f]->setToolTip(FeatureTip(f, lang));
        const QStringList entries = FeatureEntries(f, lang);
        for (int i = 0; i < entries.size(); ++i)
            lists_[f]->setItemText(i, entries[i]);
    }
    fitToContents();
}

void OptionsWindow::readFromImage() {
    const FeatureSelections s = kvm2::ReadFeatureSelections(ws_.image);
    for (int f = 0; f < FeatureListCount; ++f)
        lists_[f]->setCurrentIndex(s[f]);
    voxInhibitCheckBox_->setChecked(s[VoxInhibit] == 1);
}

void OptionsWindow::writeToImage() {
    FeatureSelections s{};
    for (int f = 0; f < FeatureListCount; ++f)
        s[f] = lists_[f]->currentIndex();
    s[VoxInhibit] = voxInhibitCheckBox_->isChecked() ? 1 : 0;
    kvm2::StoreFeatureSelections(ws_.image, s);
}

// Every label as wide as the widest and every list as wide as the widest, so the columns line
// up in either language; the window is then fixed at the size its contents ask for.
void OptionsWindow::fitToContents() {
    // Sizes depend on the style's fonts and margins, which arrive with polishing.
    ensurePolished();
    int labelWidth = 0;
    int listWidth = 0;
    for (int f = 0; f < FeatureListCount; ++f) {
        labels_[f]->setMinimumWidth(0);
        lists_[f]->setMinimumWidth(0);
        labelWidth = std::max(labelWidth, labels_[f]->sizeHint().width());
        listWidth = std::max(listWidth, lists_[f]->sizeHint().width());
    }
    for (int f = 0; f < FeatureListCount; ++f) {
        labels_[f]->setMinimumWidth(labelWidth);
        lists_[f]->setMinimumWidth(listWidth);
    }
    widget()->layout()->activate();
    setFixedSize(sizeHint());
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

bool OptionsWindow::event(QEvent* event) {
    const bool handled = QMdiSubWindow::event(event);
    // Title bar and frame come with the MDI area; the fixed size must include them.
    if (event->type() == QEvent::ParentChange)
        fitToContents();
    return handled;
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextPrevChild(true);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

} // namespace kvm2
