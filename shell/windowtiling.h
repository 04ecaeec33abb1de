#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace kvm2 {

/// A child window of the work area as Tile sees it.
struct TileShape {
    QSize size;    ///< its size now, which a window that cannot be resized keeps
    QSize minimum; ///< the least size a resizable window takes
    bool resizable = false;
};

/// Where Tile puts the child windows in a work area of the given size, in their order: side by
/// side in rows from the top left, a window starting a new row where it would cross the right
/// edge (the first of a row goes in whatever its width). A window that cannot be resized keeps
/// its size; a resizable one starts at its least size, then the resizable windows of a row
/// share the width the row leaves and take the row's height, in the last row down to the
/// bottom of the area. No two windows overlap: rows the area cannot hold run past its bottom,
/// for the area to scroll to.
QList<QRect> TileWindows(const QSize& area, const QList<TileShape>& windows);

} // namespace kvm2
