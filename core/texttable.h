#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// A heading over neighbouring columns of a table.
struct ColumnGroup {
    QString text;
    int span = 1;
};

/// A table of texts as it is shown, printed or saved: an optional line of column groups above
/// the column headers, the rows, and the cells to mark.
struct TextTable {
    QList<ColumnGroup> groups; ///< none, or spans that add up to the number of columns
    QStringList header;
    QList<QStringList> rows;
    QList<QList<int>> marked; ///< per row, the columns of its marked cells; may end early

    bool isMarked(int row, int column) const {
        return row >= 0 && row < marked.size() && marked[row].contains(column);
    }
};

} // namespace kvm2
