#include "shell/channelprinter.h"

#include "core/channelcodec.h"
#include "core/channeltext.h"
#include "core/texts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace kvm2 {

namespace {

constexpr qreal BodyPointSize = 9;
constexpr qreal SmallestPointSize = 4;
constexpr qreal TitlePointSize = 12;

// Where everything of a page goes, in device pixels.
struct PageLayout {
    QFont body;
    QFont bold;
    QFont title;
    QList<qreal> columnWidths;
    qreal titleHeight = 0;
    qreal rowHeight = 0;
    qreal footerHeight = 0;
    int rowsPerPage = 1;
};

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// Each column as wide as its widest text plus a little air on both sides.
QList<qreal> NeededWidths(const QFont& body, QPaintDevice& device, const QStringList& header,
                          const QList<QStringList>& rows) {
    const QFontMetricsF bodyMetrics(body, &device);
    const QFontMetricsF boldMetrics(Bold(body), &device);
    const qreal air = 2 * bodyMetrics.averageCharWidth();
    QList<qreal> widths;
    for (int column = 0; column < header.size(); ++column) {
        qreal widest = boldMetrics.horizontalAdvance(header[column]);
        for (const QStringList& row : rows)
            widest = std::max(widest, bodyMetrics.horizontalAdvance(row[column]));
        widths.append(widest + air);
    }
    return widths;
}

qreal Sum(const QList<qreal>& values) {
    return std::accumulate(values.cbegin(), values.cend(), 0.0);
}

PageLayout MakeLayout(QPaintDevice& device, const QStringList& header,
                      const QList<QStringList>& rows) {
    PageLayout layout;
    const qreal pageWidth = device.width();
    layout.body.setPointSizeF(BodyPointSize);
    QList<qreal> widths = NeededWidths(layout.body, device, header, rows);
    if (Sum(widths) > pageWidth) {
        layout.body.setPointSizeF(
            std::max(SmallestPointSize, BodyPointSize * pageWidth / Sum(widths)));
        widths = NeededWidths(layout.body, device, header, rows);
    }
    // The table always spans the page; spare width is shared out in proportion.
    const qreal scale = pageWidth / Sum(widths);
    for (qreal& width : widths)
        width *= scale;
    layout.columnWidths = widths;
    layout.bold = Bold(layout.body);
    layout.title = Bold(layout.body);
    layout.title.setPointSizeF(TitlePointSize);

    const qreal lineHeight = QFontMetricsF(layout.body, &device).height();
    layout.titleHeight = 2 * QFontMetricsF(layout.title, &device).height();
    layout.rowHeight = 1.5 * lineHeight;
    layout.footerHeight = 2 * lineHeight;
    const qreal tableHeight =
        device.height() - layout.titleHeight - layout.footerHeight - layout.rowHeight;
    layout.rowsPerPage = std::max(1, static_cast<int>(std::floor(tableHeight / layout.rowHeight)));
    return layout;
}

void PaintRow(QPainter& painter, const PageLayout& layout, qreal top, const QStringList& texts) {
    qreal left = 0;
    for (int column = 0; column < texts.size(); ++column) {
        const QRectF cell(left, top, layout.columnWidths[column], layout.rowHeight);
        painter.drawRect(cell);
        painter.drawText(cell, Qt::AlignCenter, texts[column]);
        left += layout.columnWidths[column];
    }
}

} // namespace

ChannelPrinter::ChannelPrinter(const RadioImage& image, int language, QString title, QDate date)
    : language_(language), title_(std::move(title)), date_(date) {
    for (int n = 1; n <= ChannelCount; ++n) {
        const ChannelRecord channel = DecodeChannel(image, n);
        if (channel.empty)
            continue;
        const ChannelTexts texts = ChannelRecordToTexts(channel, language);
        QStringList row;
        row.append(QString::number(n));
        for (int column = ColRx; column < GridColumnCount; ++column)
            row.append(texts[column]);
        rows_.append(row);
    }
}

QStringList ChannelPrinter::header() const {
    QStringList header;
    for (const TextId id : GridHeaderTextIds)
        header.append(LoadText(id, language_));
    return header;
}

bool ChannelPrinter::print(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QStringList columns = header();
    const PageLayout layout = MakeLayout(device, columns, rows_);
    const int pages =
        std::max<int>(1, (rows_.size() + layout.rowsPerPage - 1) / layout.rowsPerPage);
    const qreal width = device.width();
    QPen pen = painter.pen();
    pen.setWidthF(device.logicalDpiX() / 150.0);
    painter.setPen(pen);

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        const QRectF titleLine(0, 0, width, layout.titleHeight / 2);
        painter.setFont(layout.title);
        painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, title_);
        painter.setFont(layout.body);
        painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, date_.toString(Qt::ISODate));

        qreal top = layout.titleHeight;
        painter.setFont(layout.bold);
        PaintRow(painter, layout, top, columns);
        painter.setFont(layout.body);
        const int first = page * layout.rowsPerPage;
        const int last = std::min<int>(rows_.size(), first + layout.rowsPerPage);
        for (int row = first; row < last; ++row) {
            top += layout.rowHeight;
            PaintRow(painter, layout, top, rows_[row]);
        }

        const QRectF footer(0, device.height() - layout.footerHeight, width, layout.footerHeight);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
    }
    return painter.end();
}

} // namespace kvm2
