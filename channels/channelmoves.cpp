#include "channels/channelmoves.h"

#include "channels/channelmodel.h"
#include "core/texts.h"

#include <algorithm>
#include <vector>

namespace kvm2 {

namespace {

// An insert would push the last channel out of the grid.
bool lastChannelProgrammed(const ChannelTableModel& model) {
    return !model.isEmpty(model.channelCount());
}

} // namespace

QString InsertRefusal(const ChannelTableModel& model, int language) {
    if (!lastChannelProgrammed(model))
        return QString();
    return FormatText(TextId::InsertRefused, language, {QString::number(model.channelCount())});
}

bool InsertEmptyChannel(ChannelTableModel& model, int at) {
    if (lastChannelProgrammed(model))
        return false;
    const ChannelChange step(model, {TextId::InsertStep, at, at});
    for (int n = model.channelCount(); n > at; --n)
        model.setTexts(n, model.texts(n - 1));
    model.clearChannel(at);
    return true;
}

void DeleteAndMoveUp(ChannelTableModel& model, int first, int last) {
    const int count = last - first + 1;
    const TextId textId = count == 1 ? TextId::DeleteMoveUpStep : TextId::DeleteRangeMoveUpStep;
    const ChannelChange step(model, {textId, first, last});
    const int channels = model.channelCount();
    for (int n = first; n + count <= channels; ++n)
        model.setTexts(n, model.texts(n + count));
    for (int n = std::max(first, channels - count + 1); n <= channels; ++n)
        model.clearChannel(n);
}

int LastMoveTarget(const ChannelTableModel& model, int first, int last) {
    return model.channelCount() - (last - first);
}

bool MoveChannelsTo(ChannelTableModel& model, int first, int last, int target) {
    if (target < 1 || target > LastMoveTarget(model, first, last) || target == first)
        return false;
    const int count = last - first + 1;
    const int low = std::min(first, target);
    const int high = std::max(last, target + count - 1);
    std::vector<ChannelTexts> rows;
    for (int n = low; n <= high; ++n)
        rows.push_back(model.texts(n));
    // Moving up, the block goes before the channels it passes; moving down, after them.
    const auto block = rows.begin() + (first - low);
    if (target < first)
        std::rotate(rows.begin(), block, block + count);
    else
        std::rotate(block, block + count, rows.end());
    const TextId textId = count == 1 ? TextId::MoveToStep : TextId::MoveRangeToStep;
    const ChannelChange step(model, {textId, first, last, -1, target});
    for (int n = low; n <= high; ++n)
        model.setTexts(n, rows[std::size_t(n - low)]);
    return true;
}

std::optional<int> DropTarget(int first, int last, int before) {
    if (before >= first && before <= last + 1)
        return std::nullopt;
    return before < first ? before : before - (last - first + 1);
}

} // namespace kvm2
