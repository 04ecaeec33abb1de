#include "settings/modeldialog.h"

#include "core/appstate.h"
#include "core/modelbands.h"
#include "core/texts.h"
#include "settings/modelchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvm2 {

namespace {

// A drop-down combo box whose typed text stands for no entry of its list.
QComboBox* NewComboBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Completion would turn typing back into a selection.
    box->setCompleter(nullptr);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QLineEdit* edit = box->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, box, [box, edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        box->setCurrentIndex(-1);
        box->setEditText(text);
        edit->setCursorPosition(cursor);
    });
    return box;
}

} // namespace

ModelDialog::ModelDialog(Workspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ws_(workspace), openingIndex_(workspace.state.modelIndex) {
    const int language = ws_.state.languageIndex;
    setObjectName(QStringLiteral("modelDialog"));
    setWindowTitle(LoadText(TextId::ModelDialogTitle, language));

    auto* modelLabel = new QLabel(LoadText(TextId::Model, language) + QStringLiteral(" :"), this);
    modelLabel->setObjectName(QStringLiteral("modelLabel"));
    auto* bandLabel =
        new QLabel(LoadText(TextId::Frequency, language) + QStringLiteral(" :"), this);
    bandLabel->setObjectName(QStringLiteral("bandLabel"));
    models_ = NewComboBox(QStringLiteral("modelList"), this);
    bands_ = NewComboBox(QStringLiteral("bandList"), this);
    modelLabel->setBuddy(models_);
    bandLabel->setBuddy(bands_);
    auto* ok = new QPushButton(LoadText(TextId::Ok, language), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(LoadText(TextId::Cancel, language), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    auto* fields = new QGridLayout;
    fields->addWidget(modelLabel, 0, 0);
    fields->addWidget(models_, 0, 1);
    fields->addWidget(bandLabel, 1, 0);
    fields->addWidget(bands_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const ModelSelection shown = SelectionForModelIndex(openingIndex_);
    models_->addItems(ModelNames());
    models_->setCurrentIndex(shown.modelEntry);
    fillBands(shown.modelEntry);
    bands_->setCurrentIndex(shown.bandListIndex);

    connect(models_, &QComboBox::activated, this, [this](int entry) {
        fillBands(entry);
        bands_->setCurrentIndex(0);
    });
    connect(ok, &QPushButton::clicked, this, &ModelDialog::confirmChoice);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ModelDialog::fillBands(int modelEntry) {
    bands_->clear();
    bands_->addItems(BandListForModel(modelEntry, ws_.state.bandNames));
}

void ModelDialog::confirmChoice() {
    const int index = ModelIndexForSelection(models_->currentIndex(), bands_->currentIndex());
    ws_.state.modelIndex = static_cast<quint8>(index);
    if (index == openingIndex_) {
        reject();
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("KV-M2"),
                    LoadText(TextId::DataCleared, ws_.state.languageIndex),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) {
        ws_.state.modelIndex = static_cast<quint8>(openingIndex_);
        return;
    }
    MakeModelImage(ws_, index);
    accept();
}

} // namespace kvm2
