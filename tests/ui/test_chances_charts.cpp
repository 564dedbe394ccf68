#include "chances/ui/ChancesCharts.h"
#include "widgets/ReadableColour.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace pbz;

namespace {

// The colours a chart's background is drawn in: its brush's colour, or its gradient's
// stops; and the plot area's, where it is drawn.
QVector<QColor> backgroundColours(const QChart &chart)
{
    QVector<QBrush> brushes{chart.backgroundBrush()};
    if (chart.isPlotAreaBackgroundVisible())
        brushes << chart.plotAreaBackgroundBrush();
    QVector<QColor> out;
    for (const QBrush &brush : brushes) {
        if (const QGradient *g = brush.gradient())
            for (const auto &stop : g->stops())
                out << stop.second;
        else if (brush.style() != Qt::NoBrush)
            out << brush.color();
    }
    return out;
}

template <typename T> T *seriesNamed(const QChart &chart, const QString &name)
{
    for (QAbstractSeries *s : chart.series())
        if (s->name() == name)
            return qobject_cast<T *>(s);
    return nullptr;
}

} // namespace

TEST(ChancesCharts, TheHistorysMarkerStandsOutUnderLightAndDarkPalettes)
{
    QVector<double> fair;
    for (int i = 0; i < 1000; ++i)
        fair << 40 + (i % 37) + (i % 11);
    for (const QColor window : {QColor(239, 239, 239), QColor(53, 53, 53), QColor(49, 54, 59)}) {
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, window);
        parent.setPalette(palette);
        std::unique_ptr<QWidget> widget(makeFairnessChart(fair, 60, QStringLiteral("White balls"), &parent));
        auto *view = qobject_cast<QChartView *>(widget.get());
        ASSERT_NE(view, nullptr);
        const QChart &chart = *view->chart();
        auto *marker = seriesNamed<QLineSeries>(chart, QStringLiteral("This history"));
        auto *area = seriesNamed<QAreaSeries>(chart, QStringLiteral("Fair histories"));
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(area, nullptr);
        const QColor line = marker->pen().color();
        const QVector<QColor> behind = backgroundColours(chart) << area->brush().color();
        // The contrast a graphic needs with what lies around it, the fill drawn opaque.
        EXPECT_EQ(area->brush().color().alpha(), 255);
        for (const QColor &colour : behind)
            EXPECT_GE(contrastRatio(line, colour), 3.0)
                << line.name().toStdString() << " on " << colour.name().toStdString() << " in a window "
                << window.name().toStdString();
        EXPECT_GE(marker->pen().widthF(), 3);
    }
}
