#pragma once

class QWidget;

namespace kvm2 {

class Workspace;

/// Prints the programmed channels after the print dialog (on Windows without any printer, says
/// so instead); callers commit the grid first.
void PrintChannels(const Workspace& workspace, QWidget* parent);

/// Shows the printout of the programmed channels in the print preview, which can print it.
void PreviewChannels(const Workspace& workspace, QWidget* parent);

} // namespace kvm2
