#pragma once

class QPrinter;
class QWidget;

namespace kvm2 {

class ChannelPrinter;
class Workspace;

/// Prints the programmed channels after the print dialog (on Windows without any printer, says
/// so instead); callers commit the grid first.
void PrintChannels(const Workspace& workspace, QWidget* parent);

/// Shows the printout of the programmed channels in the print preview, which can print it.
void PreviewChannels(const Workspace& workspace, QWidget* parent);

/// Prints the channels on the printer, or tells the user in the language that they could not
/// be printed.
void PrintOrReport(const ChannelPrinter& channels, QPrinter& printer, int language,
                   QWidget* parent);

} // namespace kvm2
