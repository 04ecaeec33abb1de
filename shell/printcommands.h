#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kvm2 {

class TablePrinter;
class Workspace;

/// Prints the tables after the print dialog (on Windows without any printer, says so instead),
/// landscape, as a print job named docName; messages in the language.
void PrintTables(const TablePrinter& tables, const QString& docName, int language, QWidget* parent);

/// Prints the programmed channels as PrintTables does; callers commit the grid first.
void PrintChannels(const Workspace& workspace, QWidget* parent);

/// Shows the printout of the programmed channels in the print preview, which can print it.
void PreviewChannels(const Workspace& workspace, QWidget* parent);

/// Prints the tables on the printer, or tells the user in the language that they could not be
/// printed.
void PrintOrReport(const TablePrinter& tables, QPrinter& printer, int language, QWidget* parent);

} // namespace kvm2
