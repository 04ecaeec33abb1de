#pragma once

#include "core/radioimage.h"
#include "shell/tableprinter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// The programmed channels of an image as a printed table: a title line with the date, the
/// grid's column headers and one row per programmed channel, over as many pages as needed.
class ChannelPrinter : public TablePrinter {
public:
    ChannelPrinter(const RadioImage& image, int language, QString title, QDate date);

    /// The column headers in the printer's language.
    const QStringList& header() const { return tables().first().header; }
    /// One row per programmed channel, in channel order: its number, then its grid texts.
    const QList<QStringList>& rows() const { return tables().first().rows; }
};

} // namespace kvm2
