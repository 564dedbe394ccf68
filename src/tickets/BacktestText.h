#pragma once

#include "tickets/Backtest.h"

#include <QLocale>
#include <QString>
#include <QVector>

namespace pbz {

// One row of the backtest's table: what it counts, then Super Pick, Quick Pick and what
// chance gives.
struct BacktestFigureRow {
    QString caption;
    QString superPick;
    QString quickPick;
    QString chance;
};

// The table the window and the command show: white numbers matched a drawing with their
// 95% intervals, drawings with a prize (count, share, interval), Powerballs matched, and
// the prizes by tier beside the count chance expects in that many drawings.
QVector<BacktestFigureRow> backtestFigureRows(const BacktestResult &result);

// "Super Pick less Quick Pick, drawing by drawing: 0.011 white numbers (95% interval
// -0.03 to 0.05), -1.1 points of prize hits (95% interval -2.5 to 0.4)"
QString backtestDifferenceText(const BacktestResult &result);

// Why the result shows no 95% interval: "fewer than 45 drawings: the 95% intervals hold
// from 45 on"; empty when they hold. The interval cells then read "—".
QString backtestNoIntervalReason(const BacktestResult &result);

// "1 drawing", "1,234 drawings".
QString backtestDrawingsText(int drawings, const QLocale &locale);

// A rate as a percentage with one decimal: "4.2%".
QString percentText(double rate);

} // namespace pbz
