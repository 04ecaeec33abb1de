#include "shell/printcommands.h"

#include "core/appstate.h"
#include "core/texts.h"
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

} // namespace

void PrintOrReport(const TablePrinter& tables, QPrinter& printer, int language, QWidget* parent) {
    // The printer's own state says too little to be worth passing on.
    if (!tables.print(printer))
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             LoadText(TextId::ChannelsNotPrinted, language));
}

void PrintTables(const TablePrinter& tables, const QString& docName, int language,
                 QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
#ifdef Q_OS_WIN
    // Without any printer Qt falls back to PDF output, and the print dialog of Windows, which
    // offers only the system's printers, then refuses to open at all.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             LoadText(TextId::NoPrinter, language));
        return;
    }
#endif
    SetUp(printer, docName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintOrReport(tables, printer, language, parent);
}

void PrintChannels(const Workspace& workspace, QWidget* parent) {
    PrintTables(MakePrinter(workspace), DocName(workspace), workspace.state.languageIndex, parent);
}

void PreviewChannels(const Workspace& workspace, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer, DocName(workspace));
    const ChannelPrinter channels = MakePrinter(workspace);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) {
                         PrintOrReport(channels, *target, workspace.state.languageIndex, parent);
                     });
    preview.exec();
}

} // namespace kvm2
