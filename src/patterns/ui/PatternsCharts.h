#pragma once

#include "patterns/Patterns.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QChartView;
class QGridLayout;

namespace pbz {

// How far each pair's count stands from its expectation, as a map of colours: a square
// for each pair a < b, in steps of the pair's standard deviation.
QWidget *makePairHeatMap(const PairsFigures &pairs, QWidget *parent);

// How the most frequent pair's count spreads over the fair histories, and the history's.
QWidget *makeMaxPairChart(const QVector<int> &fairMax, int observed, QWidget *parent);

// The waits seen against the geometric law.
QWidget *makeWaitsChart(const WaitsFigures &waits, const QString &title, QWidget *parent);

// A shape's values seen against the exact expectation.
QWidget *makeShapeChart(const ShapeFigures &shape, const QString &title, QWidget *parent);

// One chart of the line-up: how far each white number's count is from its expected count,
// from -scale to +scale.
QChartView *makeLineupChart(const QVector<int> &counts, const QVector<double> &expected, double scale,
                            const QString &title, QWidget *parent);

} // namespace pbz
