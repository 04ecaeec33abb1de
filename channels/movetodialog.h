#pragma once

#include <QDialog>

class QSpinBox;

namespace kvm2 {

/// Asks which channel a block of channels is to start at (targetChannel), from 1 to the last
/// channel the block fits from; it starts at the block's own first channel.
class MoveToChannelDialog : public QDialog {
    Q_OBJECT
public:
    MoveToChannelDialog(int language, int first, int last, int lastTarget,
                        QWidget* parent = nullptr);

    int target() const;

private:
    QSpinBox* target_;
};

} // namespace kvm2
