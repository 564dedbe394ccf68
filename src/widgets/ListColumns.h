#pragma once

#include <QVector>

class QTreeWidget;

namespace pbz {

// Column widths for a list of fixed width: each column at least as wide as its widest
// text (`needed`) and otherwise at its designed width, the columns together no wider than
// `available` where that can be had by narrowing columns that are wider than they need
// (the widest spare first). When even the needed widths do not fit, each column gets
// what it needs.
QVector<int> fittedColumnWidths(const QVector<int> &designed, const QVector<int> &needed, int available);

// Fits a report list's columns to its texts (header and rows) and its width, keeping
// the designed widths where there is room: no text is cut and, where the texts allow, no
// horizontal scrolling. `designed` holds one width per column, in pixels.
void fitListColumns(QTreeWidget *list, const QVector<int> &designed);

} // namespace pbz
