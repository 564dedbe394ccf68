#pragma once

namespace pbz {

// Tells screen readers what this program's own widgets are: every top-level window that
// is a plain widget (the start-up window, the entry, search and viewer windows, the About
// box) is a dialog named by its title or accessible name, and ProgressLabel is a label
// whose text is the text it last painted. Call once, after the QApplication exists.
void installAccessibleInterfaces();

} // namespace pbz
