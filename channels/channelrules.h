#pragma once

#include "channels/channelclipboard.h"
#include "core/appstate.h"
#include "core/channeltext.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The channel grid's edit rules over its working copy, without widgets: the channel window
// asks them, then shows its editors and message boxes.

namespace kvm2 {

class ChannelTableModel;

/// "0"-"9" and ".", the characters of a frequency text.
bool IsFrequencyCharacter(QChar c);

/// The character as it goes into a channel name (letters upper-cased); a null QChar when a
/// name cannot hold it.
QChar NameCharacter(QChar c);

/// The floating editor of a grid cell.
enum class CellEditor {
    None,         ///< the channel number, or a tone cell without a tone (an Enc without Tx)
    Frequency,    ///< the text editor for the Rx and Tx frequencies
    Name,         ///< the text editor for the name
    ToneList,     ///< the list of the tones: Dec and Enc
    TwoWordList,  ///< a list of two words: Wide, Scan, BCL and VOX
    ThreeWordList ///< a list of three words: TX Power, Beat Shift and Option
};

/// The editor that a cell opens.
CellEditor EditorForCell(const ChannelTableModel& model, int channel, int column);

/// The entries of a list column's list in a language, in list order.
QStringList ListEntries(int column, int language);

/// What a column's cells take, for the status bar: the band for a frequency, the tone table's
/// ranges, a list's words, the name characters.
QString CellAllows(int column, const AppState& state, int language);

/// What a column's header means, for its tooltip.
QString ColumnTip(int column, int language);

/// The entry a list column's list opens at for a cell text: for two words the second unless
/// the text is the first; -1 when the text is no entry of the tones or of three words, whose
/// list then keeps the entry it had.
int ListEntry(int column, const QString& text, int language);

/// A cell of the channel grid.
struct GridCell {
    int channel = 1;
    int column = ColRx;
};

/// The column an edit begun in a channel's cell takes place in: an empty channel is started in
/// its Rx cell, and the Enc cell of a channel without Tx is reached through its Tx cell.
int StartColumn(const ChannelTableModel& model, int channel, int column);

/// The text editor that a character typed on the grid opens, and the text it starts with.
struct TypedStart {
    int column = ColRx;
    QChar character;
};

/// A name character starts the name, a frequency character the Rx or Tx; on the Tx cell of an
/// empty channel it starts the Rx. None when the character starts no editor in that column.
std::optional<TypedStart> StartTyping(const ChannelTableModel& model, int channel, int column,
                                      QChar typed);

/// Where Enter moves after committing a cell's editor: the next column, from a Dec without Tx
/// to TX Power, from a name to the next channel's Rx; none from the last channel's name.
std::optional<GridCell> CellAfterEnter(const ChannelTableModel& model, int channel, int column);

/// A frequency typed into the Rx or Tx cell, checked against the band.
struct CheckedFrequency {
    QString text;            ///< the cell text: the band limit passed, else on the raster
    bool outOfRange = false; ///< the out-of-range warning is due
};

/// Checks a typed frequency against the band limits of the state, which belong to the band,
/// and snaps a frequency inside to the column's raster (RoundFrequency with the row's Rx).
CheckedFrequency CheckFrequency(const QString& typed, int column, const QString& rowRxText,
                                const AppState& state);

/// The texts of a row without tones once a receive frequency is typed into it: those of a new
/// channel (NewChannelTexts), with the name typed into the row before its frequency.
ChannelTexts NewChannelDefaults(const ChannelTexts& row, const QString& rx, int language);

/// The name editor's text as the name cell holds it: letters upper-cased, characters that no
/// name holds left out.
QString NameText(const QString& typed);

/// Writes the text committed in the Rx, Tx or name editor, with what follows from it in the
/// row, as one undo step: an emptied Rx empties the channel and an emptied Tx its Enc; an Rx
/// typed into a row without tones brings the new-channel defaults, a Tx without Enc the tone
/// "None". True when the out-of-range warning is due.
bool CommitTypedText(ChannelTableModel& model, const AppState& state, int channel, int column,
                     const QString& typed);

/// Writes the entry chosen in a cell's list as one undo step.
void CommitListEntry(ChannelTableModel& model, int channel, int column, const QString& entry);

/// Exchanges a channel with the one above (offset -1) or below (+1) as one undo step; false,
/// changing nothing, when either lies outside the grid.
bool MoveChannel(ChannelTableModel& model, int channel, int offset);

/// What emptying channels is, for the caption of its undo step.
enum class Emptying { Delete, Cut };

/// Empties channels first to last as one undo step.
void EmptyChannels(ChannelTableModel& model, int first, int last, Emptying emptying);

/// A message shown before pasting, in the grid's language.
struct PasteMessage {
    enum Topic {
        NoChannels,        ///< the clipboard holds no channels: nothing is pasted
        TextNotPasted,     ///< the clipboard's text is no channel table: nothing is pasted
        OnlySomeFit,       ///< question: paste the channels that fit?
        ReplacesProgrammed ///< question: replace the programmed channels?
    };
    Topic topic = NoChannels;
    QString text;
};

/// What pasting the clipboard's channels from a channel on does.
struct PastePlan {
    int first = 1;                ///< first channel written
    int count = 0;                ///< channels that fit up to the last one; 0 when refused
    int replaced = 0;             ///< programmed channels among them
    QList<PasteMessage> messages; ///< a refusal alone, else the questions, in the order asked
    QList<ChannelTexts> channels; ///< the texts written from first on

    int last() const { return first + count - 1; }
};

/// Plans pasting the clipboard's channels from channel first on, messages in a language.
PastePlan PlanPaste(const ChannelTableModel& model, const ClipboardChannels& clipboard, int first,
                    int language);

/// Writes the channels of a plan as one undo step; one without Rx is emptied.
void PasteChannels(ChannelTableModel& model, const PastePlan& plan);

} // namespace kvm2
