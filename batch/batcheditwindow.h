#pragma once

#include "core/appstate.h"

#include <QMdiSubWindow>

#include <memory>

class QAction;
class QMdiArea;

namespace kvm2 {

class ChannelTableModel;

/// The batch edit window: fills a range of the channel grid's rows from start values, steps and
/// tone rules. It never reads the image; its Apply writes the grid, whose next commit takes the
/// rows into the image. The window deletes itself when it closes.
class BatchEditWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    /// Builds the window with its defaults; the tone lists are the tone table of this moment.
    BatchEditWindow(AppState& state, ChannelTableModel& grid, QWidget* parent = nullptr);
    ~BatchEditWindow() override;

    /// Captions and list entries in the current language; every list keeps its selection.
    void retranslate();

signals:
    /// The window is closing, by its Close button, its close box or from code.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

/// The action actionBatchEdit: closes the open batch window, or opens one in the area, brings it to
/// the front and checks the action. The window clears the check however it closes. Returns the
/// window it opened, null when it closed one.
BatchEditWindow* ToggleBatchWindow(QMdiArea& area, AppState& state, ChannelTableModel& grid,
                                   QAction& action);

} // namespace kvm2
