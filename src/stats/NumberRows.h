#pragma once

#include "stats/PBMain.h"

#include <QDate>
#include <QVector>

namespace pbz {

// One number in the order a ranking lists it: the number, how often it was drawn and
// when it was drawn last (the zero date when never).
struct NumberRow {
    int number = 0;
    int count = 0;
    QDate lastDrawn;
};

// Every list holds the numbers of the current game.
// The history order of a scanned state, most drawn first (the count rankings read from
// their top), with each number's last drawing from its tally.
QVector<NumberRow> whiteHistoryRows(const AnalysisState &state);
QVector<NumberRow> powerHistoryRows(const AnalysisState &state);

// The overdue order of a scanned state, longest undrawn first (the date rankings read
// from their start).
QVector<NumberRow> whiteOverdueRows(const AnalysisState &state);
QVector<NumberRow> powerOverdueRows(const AnalysisState &state);

} // namespace pbz
