#include "chances/ui/ChartGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

namespace pbz {

namespace {

// A chart narrower than this reads badly: its legend and axis titles are cut.
constexpr int ColumnWidth = 380;
// Two columns come back only with this much room to spare, so that a scroll bar that comes
// and goes with the layout cannot switch it back and forth.
constexpr int Hysteresis = 40;

} // namespace

ChartGrid::ChartGrid(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void ChartGrid::setCharts(const QVector<QWidget *> &charts)
{
    for (QWidget *chart : m_charts)
        delete chart;
    m_charts = charts;
    for (QWidget *chart : m_charts)
        chart->setParent(this);
    place(m_columns);
}

void ChartGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    if (m_columns == 2 && width < 2 * ColumnWidth)
        place(1);
    else if (m_columns == 1 && width >= 2 * ColumnWidth + Hysteresis)
        place(2);
}

void ChartGrid::place(int columns)
{
    m_columns = columns;
    while (QLayoutItem *item = m_grid->takeAt(0))
        delete item;
    for (int i = 0; i < m_charts.size(); ++i) {
        m_grid->addWidget(m_charts[i], i / columns, i % columns);
        m_charts[i]->show();
    }
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

} // namespace pbz
