#pragma once

#include <QVector>
#include <QWidget>

class QGridLayout;

namespace pbz {

// Charts side by side: as many to a row as fit, up to `columns`, each at least
// `columnWidth` wide (a chart narrower than that reads badly: its legend and axis titles
// are cut), one below the other in a narrow window or with large text.
class ChartGrid : public QWidget {
    Q_OBJECT
public:
    explicit ChartGrid(QWidget *parent = nullptr, int columns = 2, int columnWidth = 380);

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

} // namespace pbz
