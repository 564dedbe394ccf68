#pragma once

#include "chances/ChancesReport.h"

class QTableWidget;

namespace pbz {

// Fills `table` with a section of the report: its captions, a cell per ChancesCell (the
// prizes editable), named for a screen reader by the section's title. A `sortable` table
// sorts a column by what its cells mean (a number by its value, a date by its day) on a
// header click. Emits no itemChanged while it fills.
void fillChancesTable(QTableWidget *table, const ChancesTable &data, bool sortable);

// Makes each column as wide as its texts and shares the room left over among them, so
// that the table spans its page; where that is too wide, a caption takes only its text's
// width, and column `hideWhenNarrow` (if not -1) is left out. `tallAsRows`: the table is
// as tall as its rows and never scrolls up and down.
void fitChancesColumns(QTableWidget *table, int hideWhenNarrow, bool tallAsRows);

} // namespace pbz
