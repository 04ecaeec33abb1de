#pragma once

#include "core/channeltext.h"

#include <QAbstractTableModel>

#include <map>
#include <vector>

class QUndoStack;

namespace kvm2 {

/// Channels first to last as captions and questions name them: "5", or "5-9" for a range.
QString ChannelRangeText(int first, int last);

/// What one undoable step did, for the captions of Undo and Redo.
struct ChannelChangeLabel {
    TextId textId =
        TextId::NoText; ///< caption text: %1 the channels ("5" or "5-9"), %2 the column's header
    int first = 0;      ///< first channel the step is about
    int last = 0;       ///< last channel; first when it is about one
    int column = -1;    ///< grid column for %2; -1 for none
    int target = 0;     ///< first channel a move goes to, for %3 (as long a range as first-last)

    QString caption(int language) const;
};

/// The channel grid's working copy of the channel texts: row 0 is channel 1, columns follow
/// GridColumn. Column 0 holds the channel number, which belongs to the row position and never
/// changes. Channels are numbered from 1 in every operation below.
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// A model of channelCount (1-128) empty channels with English headers.
    explicit ChannelTableModel(int channelCount = ChannelCount, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int channelCount() const { return static_cast<int>(rows_.size()); }
    /// The model index of one cell.
    QModelIndex cell(int channel, int column) const { return index(channel - 1, column); }

    QString text(int channel, int column) const;
    /// Sets one cell of columns 1-12; column 0 is left alone.
    void setText(int channel, int column, const QString& text);
    /// The whole row, column 0 included.
    const ChannelTexts& texts(int channel) const;
    /// Replaces columns 1-12 of a row; column 0 of texts is not read.
    void setTexts(int channel, const ChannelTexts& texts);
    /// True when the channel has no Rx text, i.e. it is not programmed.
    bool isEmpty(int channel) const { return text(channel, ColRx).isEmpty(); }

    /// Exchanges columns 1-12 of two channels.
    void swapChannels(int a, int b);
    /// Empties columns 1-12 of a channel.
    void clearChannel(int channel);

    /// Every channel's texts decoded from the image, words in the given language.
    void fill(const RadioImage& image, int language);
    /// Every channel's record encoded from its texts, words compared in the given language.
    void commit(RadioImage& image, int language) const;

    /// Header texts in the given language; the words that undo and redo put back follow it.
    void setLanguage(int language);
    int language() const { return language_; }

    /// The steps that undo and redo the changes made inside ChannelChange scopes. Changes
    /// made outside one (fill) are no step; whoever replaces the image clears the stack.
    QUndoStack* undoStack() const { return undoStack_; }
    /// "Undo" / "Redo" captions of the next steps in a language, with what they do; the bare
    /// word when there is none.
    QString undoCaption(int language) const;
    QString redoCaption(int language) const;

signals:
    /// An undo or redo put back the texts of these channels.
    void channelsRestored(int first, int last);

private:
    friend class ChannelChange;
    class Step;

    ChannelTexts& row(int channel);
    ChannelTexts& changingRow(int channel);
    void rowsChanged(int first, int last);
    void restoreRows(const std::map<int, ChannelTexts>& rows, int language);

    std::vector<ChannelTexts> rows_;
    int language_ = 0;
    QUndoStack* undoStack_;
    int changeDepth_ = 0;
    std::map<int, ChannelTexts> changeBefore_; ///< rows of the open scope as they were
    ChannelChangeLabel changeLabel_;
};

/// Makes every change of the grid while it lives one undo step; nested scopes join the
/// outermost. Nothing is pushed when no text changed.
class ChannelChange {
public:
    ChannelChange(ChannelTableModel& model, const ChannelChangeLabel& label);
    ~ChannelChange();
    ChannelChange(const ChannelChange&) = delete;
    ChannelChange& operator=(const ChannelChange&) = delete;

private:
    ChannelTableModel& model_;
};

} // namespace kvm2
