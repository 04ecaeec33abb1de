#include "shell/printcommands.h"

#include "core/appstate.h"
#include "shell/channelprinter.h"

#include <QDate>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kvm2 {

namespace {

ChannelPrinter MakePrinter(const Workspace& ws) {
    const QString file = QFileInfo(ws.state.dataFilePath).fileName();
    return ChannelPrinter(ws.image, ws.state.languageIndex, QStringLiteral("KV-M2  ") + file,
                          QDate::currentDate());
}

QString DocName(const Workspace& ws) {
    return QFileInfo(ws.state.dataFilePath).completeBaseName();
}

// Thirteen columns and more read best across the page.
void SetUp(QPrinter& printer, const QString& docName) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(docName);
}

void PrintOrReport(const TablePrinter& tables, QPrinter& printer, QWidget* parent) {
    // In English in either language: the text table has no wording for this rare case, and the
    // printer's own state says too little to name a cause.
    if (!tables.print(printer))
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             QStringLiteral("The channels could not be printed."));
}

} // namespace

void PrintTables(const TablePrinter& tables, const QString& docName, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
#ifdef Q_OS_WIN
    // Without any printer Qt falls back to PDF output, and the print dialog of Windows, which
    // offers only the system's printers, then refuses to open at all.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             QStringLiteral("No printer is installed on this computer."));
        return;
    }
#endif
    SetUp(printer, docName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintOrReport(tables, printer, parent);
}

void PrintChannels(const Workspace& workspace, QWidget* parent) {
    PrintTables(MakePrinter(workspace), DocName(workspace), parent);
}

void PreviewChannels(const Workspace& workspace, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer, DocName(workspace));
    const ChannelPrinter channels = MakePrinter(workspace);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { PrintOrReport(channels, *target, parent); });
    preview.exec();
}

} // namespace kvm2
