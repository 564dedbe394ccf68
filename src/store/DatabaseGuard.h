#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"

namespace pbz {

// The drawing histories that ship with the program.
enum class BundledHistory {
    Whole,    // every drawing from 1997-11-01 to 2026-08-05, every rule era since 1997
    Designed, // the 817 drawings of 1997-11-01 to 2005-08-27, the game the program was designed for
};

// The drawings of a bundled history, oldest first.
QVector<Drawing> bundledDrawings(BundledHistory history);

// Makes sure the drawing database exists before a command uses it. When the file is
// missing, asks whether to create it from one of the bundled histories: the whole
// history (the default choice) or the 1997-2005 one; No changes nothing and says so.
// Returns true when the file exists afterwards.
bool ensureDatabase(const DrawingStore &store, MessageBoxes &messages, QWidget *parent);

} // namespace pbz
