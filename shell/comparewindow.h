#pragma once

#include "core/radioimage.h"
#include "storage/configcomparison.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kvm2 {

class ChannelTableModel;
class FileDialogs;
class Workspace;

/// The compare window: the configuration being edited (the workspace's image with the channel
/// grid's texts) against another one, a data file or the radio read into a scratch image.
/// Each channel that differs is listed side by side, field by field, the differing cells
/// marked, then the optional features that differ. The lists follow the grid's changes. Copy
/// to Grid takes the other side's selected channels into the grid as one undo step; the lists
/// can be printed and saved as CSV. The window writes neither the image nor the other side,
/// and deletes itself when it closes.
class CompareWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    /// Role of the lists' cells: true for a value that differs.
    static constexpr int MarkedRole = Qt::UserRole + 1;

    /// otherName names the other side ("radio.dat", "Radio on COM1"); the file questions are
    /// asked through dialogs.
    CompareWindow(const Workspace& workspace, ChannelTableModel& grid, const RadioImage& other,
                  QString otherName, FileDialogs& dialogs, QWidget* parent = nullptr);

    /// Caption, labels, buttons and the lists in the current language.
    void retranslate();
    /// Compares again, with the grid and the image as they are now.
    void refresh();

    /// What the lists show.
    const ConfigComparison& comparison() const { return comparison_; }

private:
    int language() const;
    QString editedName() const;
    void fillLists();
    void copyToGrid();
    void print();
    void saveCsv();
    QList<int> selectedRows() const;
    void refreshButtons();

    const Workspace& ws_;
    // The main window takes the grid down before its other windows as it closes.
    QPointer<ChannelTableModel> grid_;
    const RadioImage other_;
    const QString otherName_;
    FileDialogs& dialogs_;
    ConfigComparison comparison_;
    // Grid changes come in bursts (a paste, an undo); one comparison follows each burst.
    QTimer refreshTimer_;

    QLabel* summaryLabel_;
    QLabel* editedSideLabel_;
    QLabel* otherSideLabel_;
    QStandardItemModel* channels_;
    QStandardItemModel* features_;
    QTableView* editedView_;
    QTableView* otherView_;
    QTableView* featuresView_;
    QPushButton* copyButton_;
    QPushButton* printButton_;
    QPushButton* saveCsvButton_;
    QPushButton* closeButton_;
};

} // namespace kvm2
