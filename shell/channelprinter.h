#pragma once

#include "core/radioimage.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace kvm2 {

/// The programmed channels of an image as a printed table: a title line with the date, the
/// grid's column headers and one row per programmed channel, over as many pages as needed.
class ChannelPrinter {
public:
    ChannelPrinter(const RadioImage& image, int language, QString title, QDate date);

    /// The column headers in the printer's language.
    QStringList header() const;
    /// One row per programmed channel, in channel order: its number, then its grid texts.
    const QList<QStringList>& rows() const { return rows_; }

    /// Paints all pages; false when the device cannot be painted on.
    bool print(QPagedPaintDevice& device) const;

private:
    int language_;
    QString title_;
    QDate date_;
    QList<QStringList> rows_;
};

} // namespace kvm2
