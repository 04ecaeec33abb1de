#pragma once

#include "core/texttable.h"

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace kvm2 {

/// Tables of texts printed one after another under a title line with the date, over as many
/// pages as needed: each table as wide as the page, its column groups and headers in bold on
/// every page it runs onto, its marked cells shaded and bold; every page numbered.
class TablePrinter {
public:
    TablePrinter(QString title, QDate date, QList<TextTable> tables);

    const QList<TextTable>& tables() const { return tables_; }

    /// Paints all pages; false when the device cannot be painted on.
    bool print(QPagedPaintDevice& device) const;

private:
    QString title_;
    QDate date_;
    QList<TextTable> tables_;
};

} // namespace kvm2
