#pragma once

#include "patterns/Patterns.h"

#include <QString>
#include <QVector>
#include <QWidget>

class QChartView;
class QGridLayout;

namespace pbz {

// Charts side by side, two to a row where there is room and one below the other where
// there is not (a narrow window, large text).
class PatternChartGrid : public QWidget {
    Q_OBJECT
public:
    explicit PatternChartGrid(QWidget *parent = nullptr, int columns = 2, int columnWidth = 380);

    // Replaces the charts (taking them over) and lays them out.
    void setCharts(const QVector<QWidget *> &charts);
    const QVector<QWidget *> &charts() const { return m_charts; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QGridLayout *m_grid;
    QVector<QWidget *> m_charts;
    int m_most;
    int m_columnWidth;
    int m_columns;
};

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
