#include "shell/comparewindow.h"

#include "channels/channelmodel.h"
#include "core/appstate.h"
#include "core/channeltext.h"
#include "core/texts.h"
#include "shell/csvcommands.h"
#include "shell/filedialogs.h"
#include "shell/printcommands.h"
#include "shell/tableprinter.h"
#include "storage/datafile.h"
#include "storage/filehistory.h"

#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace kvm2 {

namespace {

// A channel row: its number, then the edited side's twelve fields, then the other side's.
constexpr int FieldCount = GridColumnCount - ColRx;
constexpr int FirstOtherColumn = 1 + FieldCount;
const QColor MarkColor(0xFF, 0xD8, 0xA0);

QTableView* NewListView(QWidget* parent, const char* name) {
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->setAlternatingRowColors(true);
    return view;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The model's rows become the table's; its columns and their headers stay in place, so that
// the views keep the columns they hide.
void Fill(QStandardItemModel& model, const TextTable& table) {
    model.setRowCount(0);
    model.setColumnCount(static_cast<int>(table.header.size()));
    model.setHorizontalHeaderLabels(table.header);
    for (int row = 0; row < table.rows.size(); ++row) {
        QList<QStandardItem*> items;
        for (int column = 0; column < table.header.size(); ++column) {
            auto* item = new QStandardItem(table.rows[row].value(column));
            item->setEditable(false);
            item->setTextAlignment(Qt::AlignCenter);
            if (table.isMarked(row, column)) {
                item->setData(true, CompareWindow::MarkedRole);
                item->setBackground(MarkColor);
                item->setForeground(QColor(Qt::black));
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            items.append(item);
        }
        model.appendRow(items);
    }
}

// Every column as narrow as its values allow: a header of several words takes two lines.
void FitColumns(QTableView& view) {
    QHeaderView& header = *view.horizontalHeader();
    header.setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    const QFontMetrics metrics(header.font());
    const int air = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header) +
                    metrics.averageCharWidth();
    bool wraps = false;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        if (view.isColumnHidden(column))
            continue;
        const QString text = view.model()->headerData(column, Qt::Horizontal).toString();
        int widestWord = 0;
        for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        const int width =
            std::max(static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column),
                     widestWord + air);
        wraps = wraps || width < metrics.horizontalAdvance(text) + air;
        view.setColumnWidth(column, width);
    }
    header.setMinimumHeight(wraps ? 2 * metrics.lineSpacing() + air : 0);
}

// The name Save as CSV proposes, beside the data file.
QString CompareCsvName(const QString& dataFilePath) {
    return DataFileSibling(dataFilePath, QStringLiteral(" comparison.csv"));
}

} // namespace

CompareWindow::CompareWindow(const Workspace& workspace, ChannelTableModel& grid,
                             const RadioImage& other, QString otherName, FileDialogs& dialogs,
                             QWidget* parent)
    : QMdiSubWindow(parent), ws_(workspace), grid_(&grid), other_(other),
      otherName_(std::move(otherName)), dialogs_(dialogs) {
    setObjectName(QStringLiteral("compareWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* body = new QWidget;
    summaryLabel_ = NewLabel(body, "summaryLabel");
    channels_ = new QStandardItemModel(this);
    features_ = new QStandardItemModel(this);

    auto* sides = new QSplitter(Qt::Horizontal, body);
    sides->setObjectName(QStringLiteral("sidesSplitter"));
    auto* editedPane = new QWidget(sides);
    auto* otherPane = new QWidget(sides);
    editedSideLabel_ = NewLabel(editedPane, "editedSideLabel");
    otherSideLabel_ = NewLabel(otherPane, "otherSideLabel");
    editedView_ = NewListView(editedPane, "editedChannelsView");
    otherView_ = NewListView(otherPane, "otherChannelsView");
    editedView_->setModel(channels_);
    otherView_->setModel(channels_);
    // One selection and one scroll position for both sides: a row is one channel.
    otherView_->setSelectionModel(editedView_->selectionModel());
    connect(editedView_->verticalScrollBar(), &QScrollBar::valueChanged,
            otherView_->verticalScrollBar(), &QScrollBar::setValue);
    connect(otherView_->verticalScrollBar(), &QScrollBar::valueChanged,
            editedView_->verticalScrollBar(), &QScrollBar::setValue);
    for (auto [pane, label, view] : {std::tuple(editedPane, editedSideLabel_, editedView_),
                                     std::tuple(otherPane, otherSideLabel_, otherView_)}) {
        auto* paneLayout = new QVBoxLayout(pane);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        paneLayout->addWidget(label);
        paneLayout->addWidget(view);
    }

    featuresView_ = NewListView(body, "featuresView");
    featuresView_->setModel(features_);
    featuresView_->setSelectionMode(QAbstractItemView::NoSelection);

    copyButton_ = NewButton(body, "copyToGridButton");
    printButton_ = NewButton(body, "printButton");
    saveCsvButton_ = NewButton(body, "saveCsvButton");
    closeButton_ = NewButton(body, "closeButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton_);
    buttons->addWidget(printButton_);
    buttons->addWidget(saveCsvButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(body);
    layout->addWidget(summaryLabel_);
    layout->addWidget(sides, 3);
    layout->addWidget(featuresView_, 1);
    layout->addLayout(buttons);
    setWidget(body);

    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(0);
    connect(&refreshTimer_, &QTimer::timeout, this, &CompareWindow::refresh);
    const auto later = [this] { refreshTimer_.start(); };
    connect(grid_, &QAbstractItemModel::dataChanged, this, later);
    connect(grid_, &QAbstractItemModel::modelReset, this, later);

    connect(editedView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CompareWindow::refreshButtons);
    connect(copyButton_, &QPushButton::clicked, this, &CompareWindow::copyToGrid);
    connect(printButton_, &QPushButton::clicked, this, &CompareWindow::print);
    connect(saveCsvButton_, &QPushButton::clicked, this, &CompareWindow::saveCsv);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    refresh();
}

int CompareWindow::language() const {
    return ws_.state.languageIndex;
}

QString CompareWindow::editedName() const {
    return FormatText(TextId::CompareEditedSide, language(),
                      {QFileInfo(ws_.state.dataFilePath).fileName()});
}

void CompareWindow::refresh() {
    refreshTimer_.stop();
    if (!grid_)
        return;
    RadioImage edited = ws_.image;
    grid_->commit(edited, grid_->language());
    comparison_ = CompareConfigurations(edited, other_);
    retranslate();
}

void CompareWindow::retranslate() {
    const int lang = language();
    setWindowTitle(FormatText(TextId::CompareWindowTitle, lang, {otherName_}));
    summaryLabel_->setText(comparison_.same()
                               ? LoadText(TextId::CompareSame, lang)
                               : FormatText(TextId::CompareSummary, lang,
                                            {QString::number(comparison_.channels.size()),
                                             QString::number(comparison_.features.size())}));
    editedSideLabel_->setText(editedName());
    otherSideLabel_->setText(otherName_);
    copyButton_->setText(LoadText(TextId::CopyToGrid, lang));
    printButton_->setText(LoadText(TextId::MenuPrint, lang));
    saveCsvButton_->setText(LoadText(TextId::SaveCompareCsv, lang));
    closeButton_->setText(LoadText(TextId::Close, lang));
    fillLists();
}

void CompareWindow::fillLists() {
    Fill(*channels_, ChannelComparisonTable(comparison_, language(), editedName(), otherName_));
    Fill(*features_, FeatureComparisonTable(comparison_, language(), editedName(), otherName_));
    for (int column = 1; column < channels_->columnCount(); ++column) {
        editedView_->setColumnHidden(column, column >= FirstOtherColumn);
        otherView_->setColumnHidden(column, column < FirstOtherColumn);
    }
    FitColumns(*editedView_);
    FitColumns(*otherView_);
    featuresView_->resizeColumnsToContents();
    refreshButtons();
}

QList<int> CompareWindow::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : editedView_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CompareWindow::refreshButtons() {
    copyButton_->setEnabled(!selectedRows().isEmpty());
}

void CompareWindow::copyToGrid() {
    if (!grid_)
        return;
    QList<ChannelDifference> copied;
    for (const int row : selectedRows())
        if (comparison_.channels.value(row).channel <= grid_->channelCount())
            copied.append(comparison_.channels.value(row));
    if (copied.isEmpty())
        return;
    const int first = copied.first().channel;
    const int last = copied.last().channel;
    {
        const ChannelChange step(
            *grid_,
            {first == last ? TextId::CopyToGridStep : TextId::CopyToGridRangeStep, first, last});
        for (const ChannelDifference& channel : std::as_const(copied))
            grid_->setTexts(channel.channel, ChannelRecordToTexts(channel.b, grid_->language()));
    }
    refresh();
}

void CompareWindow::print() {
    const int lang = language();
    const QString edited = QFileInfo(ws_.state.dataFilePath).fileName();
    const TablePrinter printer(
        FormatText(TextId::ComparePrintTitle, lang, {edited, otherName_}), QDate::currentDate(),
        {ChannelComparisonTable(comparison_, lang, editedName(), otherName_),
         FeatureComparisonTable(comparison_, lang, editedName(), otherName_)});
    PrintTables(printer, QFileInfo(CompareCsvName(ws_.state.dataFilePath)).completeBaseName(), lang,
                this);
}

void CompareWindow::saveCsv() {
    const int lang = language();
    QString chosenFilter;
    QString path = dialogs_.getSaveFileNameAndFilter(
        this, LoadText(TextId::SaveCompareCsvTitle, lang),
        ProposedPath(FileKind::Csv, CompareCsvName(ws_.state.dataFilePath)),
        LoadText(TextId::CsvFilter, lang), chosenFilter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    const QString text = ComparisonCsvText(comparison_, lang, editedName(), otherName_);
    const WriteResult written = SaveFileBytes(path, text.toUtf8());
    if (!written.ok) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("KV-M2"),
                        LoadText(TextId::CannotWrite, lang).arg(written.errorText), QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    RememberFolder(FileKind::Csv, path);
}

} // namespace kvm2
