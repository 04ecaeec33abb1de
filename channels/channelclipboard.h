#pragma once

#include "core/channeltext.h"

#include <QList>
#include <QString>

class QMimeData;

namespace kvm2 {

class ChannelTableModel;

/// The clipboard format of whole channels copied inside the program: the grid's language and
/// the texts of columns 1-12 of each channel, so a paste after a language switch still finds
/// its words.
extern const char ChannelMimeType[];

/// Channels first to last as tab-separated lines for a spreadsheet: the channel number, then
/// the twelve grid texts; each line ends in "\n".
QString ChannelsToText(const ChannelTableModel& model, int first, int last);

/// Channels first to last in both clipboard forms, the program's own and ChannelsToText.
QMimeData* ChannelsToMimeData(const ChannelTableModel& model, int first, int last);

/// Channels taken from the clipboard, in clipboard order, words in the asked language.
struct ClipboardChannels {
    bool ok = false;
    QList<ChannelTexts> channels; ///< column 0 is empty; an empty Rx is an empty channel
    QString error; ///< why a text cannot be pasted, when !ok and the clipboard held text
};

/// Reads the program's own form, else tab-separated text: 13 fields (a channel number first,
/// which is not used) or the 12 grid texts per line, a header line skipped, words in either
/// language. Text rows are checked, snapped to the raster and completed the way a channel
/// table import is. Not ok with an empty error when the clipboard holds no channels at all.
ClipboardChannels ReadClipboardChannels(const QMimeData& data, int language);

} // namespace kvm2
