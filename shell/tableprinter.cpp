#include "shell/tableprinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

namespace kvm2 {

namespace {

constexpr qreal BodyPointSize = 9;
constexpr qreal SmallestPointSize = 4;
constexpr qreal TitlePointSize = 12;
const QColor MarkShade(0xD8, 0xD8, 0xD8);

// Where everything of one table goes, in device pixels.
struct TableLayout {
    QFont body;
    QFont bold;
    QList<qreal> columnWidths;
    qreal rowHeight = 0;
    int headLines = 1; ///< the header, and the column groups above it when there are any
};

// A run of a table's rows on one page, its head above them at top.
struct Placement {
    int table = 0;
    int firstRow = 0;
    int endRow = 0;
    qreal top = 0;
};

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// Each column as wide as its widest text plus a little air on both sides.
QList<qreal> NeededWidths(const QFont& body, QPaintDevice& device, const TextTable& table) {
    const QFontMetricsF bodyMetrics(body, &device);
    const QFontMetricsF boldMetrics(Bold(body), &device);
    const qreal air = 2 * bodyMetrics.averageCharWidth();
    QList<qreal> widths;
    for (int column = 0; column < table.header.size(); ++column) {
        qreal widest = boldMetrics.horizontalAdvance(table.header[column]);
        for (int row = 0; row < table.rows.size(); ++row) {
            const QFontMetricsF& metrics = table.isMarked(row, column) ? boldMetrics : bodyMetrics;
            widest = std::max(widest, metrics.horizontalAdvance(table.rows[row].value(column)));
        }
        widths.append(widest + air);
    }
    return widths;
}

qreal Sum(const QList<qreal>& values) {
    return std::accumulate(values.cbegin(), values.cend(), 0.0);
}

TableLayout MakeLayout(QPaintDevice& device, const TextTable& table) {
    TableLayout layout;
    const qreal pageWidth = device.width();
    layout.body.setPointSizeF(BodyPointSize);
    QList<qreal> widths = NeededWidths(layout.body, device, table);
    if (Sum(widths) > pageWidth) {
        layout.body.setPointSizeF(
            std::max(SmallestPointSize, BodyPointSize * pageWidth / Sum(widths)));
        widths = NeededWidths(layout.body, device, table);
    }
    // The table always spans the page; spare width is shared out in proportion.
    const qreal scale = pageWidth / Sum(widths);
    for (qreal& width : widths)
        width *= scale;
    layout.columnWidths = widths;
    layout.bold = Bold(layout.body);
    layout.rowHeight = 1.5 * QFontMetricsF(layout.body, &device).height();
    layout.headLines = table.groups.isEmpty() ? 1 : 2;
    return layout;
}

qreal Left(const TableLayout& layout, int column) {
    return std::accumulate(layout.columnWidths.cbegin(), layout.columnWidths.cbegin() + column,
                           0.0);
}

void PaintGroups(QPainter& painter, const TableLayout& layout, qreal top,
                 const QList<ColumnGroup>& groups) {
    painter.setFont(layout.bold);
    int column = 0;
    for (const ColumnGroup& group : groups) {
        const qreal left = Left(layout, column);
        const QRectF cell(left, top, Left(layout, column + group.span) - left, layout.rowHeight);
        // A group without a heading leaves the space above its columns blank.
        if (!group.text.isEmpty()) {
            painter.drawRect(cell);
            painter.drawText(cell, Qt::AlignCenter, group.text);
        }
        column += group.span;
    }
}

// Cells in the font given, marked ones shaded and bold.
void PaintRow(QPainter& painter, const TableLayout& layout, qreal top, const QStringList& texts,
              const QFont& font, const std::function<bool(int)>& marked) {
    qreal left = 0;
    for (int column = 0; column < layout.columnWidths.size(); ++column) {
        const QRectF cell(left, top, layout.columnWidths[column], layout.rowHeight);
        const bool mark = marked(column);
        if (mark)
            painter.fillRect(cell, MarkShade);
        painter.setFont(mark ? layout.bold : font);
        painter.drawRect(cell);
        painter.drawText(cell, Qt::AlignCenter, texts.value(column));
        left += layout.columnWidths[column];
    }
}

} // namespace

TablePrinter::TablePrinter(QString title, QDate date, QList<TextTable> tables)
    : title_(std::move(title)), date_(date), tables_(std::move(tables)) {}

bool TablePrinter::print(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont titleFont;
    titleFont.setPointSizeF(TitlePointSize);
    titleFont.setBold(true);
    QFont footerFont;
    footerFont.setPointSizeF(BodyPointSize);
    const qreal titleHeight = 2 * QFontMetricsF(titleFont, &device).height();
    const qreal footerHeight = 2 * QFontMetricsF(footerFont, &device).height();
    const qreal bottom = device.height() - footerHeight;
    const qreal width = device.width();

    QList<TableLayout> layouts;
    for (const TextTable& table : tables_)
        layouts.append(MakeLayout(device, table));

    // Pages first, so that each can say how many there are.
    QList<QList<Placement>> pages(1);
    qreal top = titleHeight;
    for (int t = 0; t < tables_.size(); ++t) {
        const TableLayout& layout = layouts[t];
        const int rows = static_cast<int>(tables_[t].rows.size());
        const qreal head = layout.headLines * layout.rowHeight;
        if (!pages.last().isEmpty())
            top += layout.rowHeight;
        int row = 0;
        do {
            // A head needs its first row below it on the same page.
            const qreal needed = head + (rows > 0 ? layout.rowHeight : 0);
            if (top + needed > bottom && !pages.last().isEmpty()) {
                pages.append(QList<Placement>());
                top = titleHeight;
            }
            const int room = static_cast<int>(std::floor((bottom - top - head) / layout.rowHeight));
            const int count = std::min(rows - row, std::max(1, room));
            pages.last().append({t, row, row + count, top});
            top += head + count * layout.rowHeight;
            row += count;
            if (row < rows) {
                pages.append(QList<Placement>());
                top = titleHeight;
            }
        } while (row < rows);
    }

    QPen pen = painter.pen();
    pen.setWidthF(device.logicalDpiX() / 150.0);
    painter.setPen(pen);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device.newPage();
        const QRectF titleLine(0, 0, width, titleHeight / 2);
        painter.setFont(titleFont);
        painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter.setFont(footerFont);
        painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, date_.toString(Qt::ISODate));

        for (const Placement& placed : std::as_const(pages[page])) {
            const TextTable& table = tables_[placed.table];
            const TableLayout& layout = layouts[placed.table];
            qreal rowTop = placed.top;
            if (!table.groups.isEmpty()) {
                PaintGroups(painter, layout, rowTop, table.groups);
                rowTop += layout.rowHeight;
            }
            PaintRow(painter, layout, rowTop, table.header, layout.bold, [](int) { return false; });
            for (int row = placed.firstRow; row < placed.endRow; ++row) {
                rowTop += layout.rowHeight;
                PaintRow(painter, layout, rowTop, table.rows[row], layout.body,
                         [&table, row](int column) { return table.isMarked(row, column); });
            }
        }

        painter.setFont(footerFont);
        const QRectF footer(0, device.height() - footerHeight, width, footerHeight);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(pages.size()));
    }
    return painter.end();
}

} // namespace kvm2
