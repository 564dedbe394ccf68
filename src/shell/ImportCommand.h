#pragma once

#include <QString>

namespace pbz {

class PBForm;
struct ImportResult;

// File, "Import Drawings...": asks for CSV files, imports them into the main window's
// database (the same routine as "quorvane import"), tells the result, and marks the
// history stale when drawings were added so the next Show History scans again. An
// import that takes more than a moment shows its progress with Cancel; Cancel changes
// nothing and tells nothing.
void ImportDrawings_Click(PBForm &form);

// The result box of an import: the summary and at most ImportMessage::ShownLines lines
// of problems or remarks (files named without their folder; saying how many more there
// are), and the whole list with full paths as the box's details when it did not fit.
struct ImportMessage {
    static constexpr int ShownLines = 15;
    // Longest line shown in the box itself; the details keep every line whole.
    static constexpr int ShownLineLength = 100;

    QString text;
    QString details;
};
ImportMessage importMessage(const ImportResult &result);

} // namespace pbz
