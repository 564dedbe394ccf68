#pragma once

#include <QVector>
#include <QWidget>

class QGridLayout;

namespace pbz {

// Charts side by side, two to a row where there is room and one below the other where
// there is not (a narrow window, large text).
class ChartGrid : public QWidget {
    Q_OBJECT
public:
    explicit ChartGrid(QWidget *parent = nullptr);

    // Replaces the charts (taking them over) and lays them out.
    void setCharts(const QVector<QWidget *> &charts);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QGridLayout *m_grid;
    QVector<QWidget *> m_charts;
    int m_columns = 2;
};

} // namespace pbz
