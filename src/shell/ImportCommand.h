#pragma once

namespace pbz {

class PBForm;

// File, "Import Drawings...": asks for CSV files, imports them into the main window's
// database (the same routine as "quorvane import"), tells the result, and marks the
// history stale when drawings were added so the next Show History scans again.
void ImportDrawings_Click(PBForm &form);

} // namespace pbz
