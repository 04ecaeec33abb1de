#include "channels/channelgridview.h"

#include "channels/cellinput.h"
#include "core/channelcodec.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

namespace kvm2 {

namespace {

// Paints the channel-number column as header sections, so it reads as a fixed column.
class HeaderColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionHeader header;
        header.rect = option.rect;
        header.palette = option.palette;
        header.fontMetrics = option.fontMetrics;
        header.direction = option.direction;
        header.state = option.state & QStyle::State_Enabled;
        if (option.state & QStyle::State_Selected)
            header.state |= QStyle::State_Sunken;
        header.orientation = Qt::Vertical;
        header.position = QStyleOptionHeader::Middle;
        header.text = index.data().toString();
        header.textAlignment = Qt::AlignCenter;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The style leaves its clip and pen behind; the cells painted next must not inherit them.
        painter->save();
        style->drawControl(QStyle::CE_Header, &header, painter, widget);
        painter->restore();
    }
};

} // namespace

ChannelGridView::ChannelGridView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setItemDelegateForColumn(ColChannel, new HeaderColumnDelegate(this));
}

void ChannelGridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    const QChar c = TypedCharacter(*event);
    if (c.isNull()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Characters never search the grid: they start an edit or are dropped.
    emit characterTyped(c);
    event->accept();
}

void ChannelGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit leftButtonReleased();
}

} // namespace kvm2
