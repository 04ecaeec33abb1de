#include "channels/celllisteditor.h"

#include "channels/cellinput.h"
#include "channels/cellrules.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace kvm2 {

CellListEditor::CellListEditor(QAbstractScrollArea* grid, QObject* owner)
    : QObject(owner), grid_(grid) {
    for (int i = 0; i < int(lists_.size()); ++i) {
        auto* list = new QComboBox(grid->viewport());
        list->setObjectName(QStringLiteral("cellList%1").arg(i));
        list->setEditable(false);
        list->hide();
        list->installEventFilter(this);
        // Installed after the popup's own filter, so this one sees the popup's keys first.
        list->view()->installEventFilter(this);
        lists_[static_cast<std::size_t>(i)] = list;
    }
}

int CellListEditor::heightHint() const {
    int height = 0;
    for (const QComboBox* list : lists_)
        height = std::max(height, list->sizeHint().height());
    return height;
}

QComboBox* CellListEditor::list(CellEditor kind) const {
    return lists_[static_cast<std::size_t>(int(kind) - int(CellEditor::ToneList))];
}

// A list sits slightly up and left of the cell and a little wider, so its frame shows.
void CellListEditor::place(QComboBox* list, const QRect& cellRect) {
    list->setGeometry(cellRect.x() - 1, cellRect.y() - 1, cellRect.width() + 1,
                      std::max(cellRect.height() + 1, list->sizeHint().height()));
}

// Entries as many as the list holds are renamed in place, so that the list keeps its entry.
void CellListEditor::offer(const QStringList& entries) {
    if (openList_->count() == entries.size()) {
        for (int i = 0; i < int(entries.size()); ++i)
            openList_->setItemText(i, entries.at(i));
        return;
    }
    openList_->clear();
    openList_->addItems(entries);
}

void CellListEditor::open(CellEditor kind, int column, const QRect& cellRect, const QString& text,
                          int language) {
    openList_ = list(kind);
    typed_ = false;
    typedText_.clear();
    columnEntries_ = ListEntries(column, language);
    place(openList_, cellRect);
    offer(columnEntries_);
    if (const int entry = ListEntry(column, text, language); entry >= 0)
        openList_->setCurrentIndex(entry);
    openList_->show();
    openList_->setFocus(Qt::OtherFocusReason);
}

void CellListEditor::openTyped(CellEditor kind, int column, const QRect& cellRect,
                               const QString& typed, int language) {
    openList_ = list(kind);
    typed_ = true;
    typedText_.clear();
    columnEntries_ = ListEntries(column, language);
    place(openList_, cellRect);
    openList_->show();
    openList_->setFocus(Qt::OtherFocusReason);
    narrowTo(typed);
}

// Text that no entry starts with changes nothing.
void CellListEditor::narrowTo(const QString& typed) {
    const QStringList entries = EntriesStartingWith(columnEntries_, typed);
    if (entries.isEmpty())
        return;
    typedText_ = typed;
    offer(entries);
    openList_->setCurrentIndex(0);
    // Shown again, the popup takes the height of the entries left.
    openList_->showPopup();
}

QString CellListEditor::entry() const {
    return openList_ ? openList_->currentText() : QString();
}

void CellListEditor::close() {
    QComboBox* list = openList_;
    // Marked closed first: hiding moves the focus away, which would end the list again.
    openList_ = nullptr;
    typed_ = false;
    if (!list)
        return;
    list->hidePopup();
    if (list->hasFocus() || list->view()->hasFocus() || list->window()->focusWidget() == list)
        grid_->setFocus(Qt::OtherFocusReason);
    list->hide();
}

bool CellListEditor::filterKey(QKeyEvent* event) {
    const auto end = [this](Ending ending) {
        // The entry the popup highlights is the one the key takes.
        if (openList_->view()->isVisible()) {
            openList_->setCurrentIndex(openList_->view()->currentIndex().row());
            openList_->hidePopup();
        }
        emit ended(ending);
        return true;
    };
    if (IsEnterKey(*event))
        return end(IsFillKey(*event) ? Ending::Fill : Ending::Enter);
    switch (event->key()) {
    case Qt::Key_Tab:
        return end(Ending::Tab);
    case Qt::Key_Backtab:
        return end(Ending::Backtab);
    case Qt::Key_Escape:
        emit cancelled();
        return true;
    case Qt::Key_Backspace:
        if (!typedText_.isEmpty())
            narrowTo(typedText_.chopped(1));
        return true;
    default:
        break;
    }
    const QChar c = TypedCharacter(*event);
    // Space before any typing opens the popup, as in every list.
    if (c.isNull() || (c == u' ' && typedText_.isEmpty()))
        return false;
    // A character no entry continues with is dropped rather than searched for.
    narrowTo(typedText_ + c);
    return true;
}

bool CellListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (!openList_ || (watched != openList_ && watched != openList_->view()))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (IsFillKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return filterKey(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        if (const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
            !text.isEmpty())
            narrowTo(typedText_ + text);
        return true;
    case QEvent::FocusOut:
        // Opening the popup hands the focus to its entries, which is staying in the list.
        if (watched == openList_ && LeavesEditor(*static_cast<QFocusEvent*>(event)) &&
            QApplication::focusWidget() != openList_->view())
            emit focusLeft();
        return false;
    default:
        return false;
    }
}

} // namespace kvm2
