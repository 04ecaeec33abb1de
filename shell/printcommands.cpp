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

// Thirteen columns read best across the page.
void SetUp(QPrinter& printer, const Workspace& ws) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QFileInfo(ws.state.dataFilePath).completeBaseName());
}

} // namespace

void PrintOrReport(const ChannelPrinter& channels, QPrinter& printer, int language,
                   QWidget* parent) {
    // The printer's own state says too little to be worth passing on.
    if (!channels.print(printer))
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             LoadText(TextId::ChannelsNotPrinted, language));
}

void PrintChannels(const Workspace& workspace, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
#ifdef Q_OS_WIN
    // Without any printer Qt falls back to PDF output, and the print dialog of Windows, which
    // offers only the system's printers, then refuses to open at all.
    if (printer.outputFormat() != QPrinter::NativeFormat) {
        QMessageBox::warning(parent, QStringLiteral("KV-M2"),
                             LoadText(TextId::NoPrinter, workspace.state.languageIndex));
        return;
    }
#endif
    SetUp(printer, workspace);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintOrReport(MakePrinter(workspace), printer, workspace.state.languageIndex, parent);
}

void PreviewChannels(const Workspace& workspace, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetUp(printer, workspace);
    const ChannelPrinter channels = MakePrinter(workspace);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) {
                         PrintOrReport(channels, *target, workspace.state.languageIndex, parent);
                     });
    preview.exec();
}

} // namespace kvm2
