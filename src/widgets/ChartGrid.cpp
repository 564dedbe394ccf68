#include "widgets/ChartGrid.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <algorithm>

namespace pbz {

namespace {

// One more column comes back only with this much room to spare, so that a scroll bar that
// comes and goes with the layout cannot switch it back and forth.
constexpr int Hysteresis = 40;

} // namespace

ChartGrid::ChartGrid(QWidget *parent, int columns, int columnWidth)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_most(columns)
    , m_columnWidth(columnWidth)
    , m_columns(columns)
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
    int fit = std::clamp(width / m_columnWidth, 1, m_most);
    if (fit > m_columns && width < fit * m_columnWidth + Hysteresis)
        fit = m_columns;
    if (fit != m_columns)
        place(fit);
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
    for (int c = 0; c < m_most; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

} // namespace pbz
