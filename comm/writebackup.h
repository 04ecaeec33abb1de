#pragma once

#include "core/radioimage.h"

#include <QString>

class QWidget;

namespace kvm2 {

class Workspace;

/// What a write is about to replace, as far as the program knows it: the last image read in
/// this run, else the image to be written, so that the user's own data survives a write that
/// breaks off.
const RadioImage& DataReplacedByWrite(const Workspace& workspace);

/// Saves the "before write" backup of DataReplacedByWrite(); when it cannot be saved, asks over
/// parent whether to write all the same. True when the write may go ahead; path is then the
/// backup's, or empty when the user chose to go on without one.
bool BackUpBeforeWrite(const Workspace& workspace, QWidget* parent, QString& path);

} // namespace kvm2
