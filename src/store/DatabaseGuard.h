#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"

namespace pbz {

// Makes sure the drawing database exists before a command uses it. When the file is
// missing, asks whether to create it from the bundled history: Yes creates it, No
// changes nothing and says so. Returns true when the file exists afterwards.
bool ensureDatabase(const DrawingStore &store, MessageBoxes &messages, QWidget *parent);

} // namespace pbz
