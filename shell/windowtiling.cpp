#include "shell/windowtiling.h"

#include <algorithm>

namespace kvm2 {

QList<QRect> TileWindows(const QSize& area, const QList<TileShape>& windows) {
    QList<QRect> places;
    places.reserve(windows.size());
    int rowTop = 0;
    qsizetype rowStart = 0;
    // Places the windows from rowStart up to end as one row, each with its least size so far.
    const auto placeRow = [&](qsizetype end) {
        int used = 0;
        int height = 0;
        int resizable = 0;
        for (qsizetype i = rowStart; i < end; ++i) {
            used += places[i].width();
            height = std::max(height, places[i].height());
            resizable += windows[i].resizable ? 1 : 0;
        }
        if (end == windows.size())
            height = std::max(height, area.height() - rowTop);
        const int spare = std::max(0, area.width() - used);
        int x = 0;
        int shared = 0;
        for (qsizetype i = rowStart; i < end; ++i) {
            QRect& place = places[i];
            if (windows[i].resizable) {
                ++shared;
                // The last one takes what the division leaves over.
                const int share = spare / resizable + (shared == resizable ? spare % resizable : 0);
                place.setSize(QSize(place.width() + share, height));
            }
            place.moveTo(x, rowTop);
            x += place.width();
        }
        rowTop += height;
        rowStart = end;
    };

    int x = 0;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const TileShape& window = windows[i];
        const QSize least = window.resizable ? window.minimum : window.size;
        if (i > rowStart && x + least.width() > area.width()) {
            placeRow(i);
            x = 0;
        }
        places.append(QRect(QPoint(0, 0), least));
        x += least.width();
    }
    if (!windows.isEmpty())
        placeRow(windows.size());
    return places;
}

} // namespace kvm2
