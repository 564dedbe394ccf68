#pragma once

#include "chances/Chances.h"
#include "stats/PrizeTiers.h"

#include <QString>
#include <QVector>

class QWidget;

namespace pbz {

// Each number's count against the count expected from chance, with a band of two
// standard deviations either side (the numbers of the current game).
QWidget *makeCountsChart(const BallChances &balls, const QString &title, QWidget *parent);

// The gaps between two draws of a number against their geometric expectation.
QWidget *makeGapsChart(const BallChances &balls, const QString &title, QWidget *parent);

// What a ticket wins back on average, tier by tier, and what it does not.
QWidget *makePrizeChart(const PrizeTable &prizes, const Game &game, QWidget *parent);

// How the chi-squares of the fair histories spread, and where the history's lies.
QWidget *makeFairnessChart(const QVector<double> &fairChiSquares, double chiSquare, const QString &title,
                           QWidget *parent);

} // namespace pbz
