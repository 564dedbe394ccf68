#include "chances/ui/ChancesCharts.h"

#include "widgets/ReadableColour.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

// An area series between line series it does not own: they go with it.
QAreaSeries *areaSeries(QLineSeries *upper, QLineSeries *lower = nullptr)
{
    auto *area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    if (lower)
        lower->setParent(area);
    return area;
}

QChartView *chartView(QChart *chart, QWidget *parent)
{
    // The light or the dark theme, as the window's palette is.
    const bool dark = parent && parent->palette().color(QPalette::Window).lightnessF() < 0.5;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *view = new QChartView(chart, parent);
    // The chart's title is all a screen reader can tell of it; its figures are in the tables.
    view->setAccessibleName(chart->title());
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 300);
    return view;
}

// A value held across each number's width, so that the line steps where an era's
// range ends.
void addStep(QLineSeries *series, int number, double value)
{
    // Number 7 gives points at 6.5 and 7.5 and number 8 starts at 7.5 again, so a change of value
    // between them is an upright line at 7.5.
    series->append(number - 0.5, value);
    series->append(number + 0.5, value);
}

// A value axis of whole counts from 0 to a little above `top`.
QValueAxis *countAxis(double top, const QString &title)
{
    auto *axis = new QValueAxis;
    // A top of 200 asks for 0 to 210; applyNiceNumbers below then rounds that range outward to
    // even ticks, so it has to follow setRange.
    axis->setRange(0, top * 1.05);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->applyNiceNumbers();
    axis->setTitleText(title);
    return axis;
}

// Puts the axes on the chart, attaches every series to both, and wraps it in a view.
QChartView *withAxes(QChart *chart, QValueAxis *x, QValueAxis *y, QWidget *parent)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chartView(chart, parent);
}

// The colours the chart's background is drawn in: its brush's colour or gradient stops,
// and the plot area's where it is drawn.
QVector<QColor> backgroundColours(const QChart &chart)
{
    QVector<QBrush> brushes{chart.backgroundBrush()};
    if (chart.isPlotAreaBackgroundVisible())
        brushes << chart.plotAreaBackgroundBrush();
    QVector<QColor> colours;
    for (const QBrush &brush : brushes) {
        if (const QGradient *gradient = brush.gradient())
            for (const QGradientStop &stop : gradient->stops())
                colours << stop.second;
        else if (brush.style() != Qt::NoBrush)
            colours << brush.color();
    }
    return colours;
}

// `colour` a share `weight` of the way from `base`.
QColor mixed(const QColor &base, const QColor &colour, double weight)
{
    const auto mix = [&](double b, double c) { return b + (c - b) * weight; };
    return QColor::fromRgbF(static_cast<float>(mix(base.redF(), colour.redF())),
                            static_cast<float>(mix(base.greenF(), colour.greenF())),
                            static_cast<float>(mix(base.blueF(), colour.blueF())));
}

// Makes a marker line stand out, under the light and the dark theme alike, from the
// chart's background and from the area drawn behind it: the area is faded towards the
// background, and the line takes the nearest colour to its theme's that has the contrast
// of a graphic (3:1) with both. Call once the chart has its theme.
void standOut(const QChart &chart, QLineSeries *line, QAreaSeries *behind)
{
    const QVector<QColor> backgrounds = backgroundColours(chart);
    if (backgrounds.isEmpty())
        return;
    const QColor fill = mixed(backgrounds.front(), behind->color(), 0.45);
    behind->setColor(fill);
    QColor colour = line->color();
    for (const QColor &background : backgrounds)
        colour = readableOn(background, colour, LargeTextContrast);
    colour = readableOn(fill, colour, LargeTextContrast);
    QPen pen = line->pen();
    pen.setColor(colour);
    pen.setWidthF(3);
    line->setPen(pen);
}

} // namespace

QWidget *makeCountsChart(const BallChances &balls, const QString &title, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    auto *upper = new QLineSeries;
    auto *lower = new QLineSeries;
    auto *expected = new QLineSeries;
    auto *drawn = new QScatterSeries;
    expected->setName(QStringLiteral("Expected"));
    drawn->setName(QStringLiteral("Drawn"));
    drawn->setMarkerSize(7);
    double top = 0;
    for (int n = 1; n <= balls.range; ++n) {
        const NumberChance &c = balls.numbers[n - 1];
        // With 100 expected and a variance of 81, sigma is 9 and the band runs from 82 to 118. Its
        // lower edge stops at 0, as a count can't be negative: 3 expected with a variance of 4
        // would reach -1.
        const double sigma = std::sqrt(c.variance);
        addStep(upper, n, c.expected + 2 * sigma);
        addStep(lower, n, std::max(0.0, c.expected - 2 * sigma));
        addStep(expected, n, c.expected);
        drawn->append(n, c.drawn);
        top = std::max({top, c.expected + 2 * sigma, double(c.drawn)});
    }
    auto *band = areaSeries(upper, lower);
    band->setName(QStringLiteral("\u00b1 2\u03c3"));
    chart->addSeries(band);
    chart->addSeries(expected);
    chart->addSeries(drawn);
    QColor fill = band->color();
    fill.setAlphaF(0.25);
    band->setColor(fill);
    band->setBorderColor(Qt::transparent);

    auto *x = new QValueAxis;
    x->setRange(0.5, balls.range + 0.5);
    x->setLabelFormat(QStringLiteral("%d"));
    // Ticks are counted from the anchor 0 and not from the axis's start at 0.5, so they fall on
    // whole numbers: 5, 10, 15 for a range of 26, or 10, 20, 30 for one of 69.
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(balls.range > 40 ? 10 : 5);
    x->setTitleText(QStringLiteral("Number"));
    return withAxes(chart, x, countAxis(top, QStringLiteral("Draws")), parent);
}

QWidget *makeGapsChart(const BallChances &balls, const QString &title, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    // The bins as bars over the drawings missed; the open last bin as wide as the others.
    auto *outline = new QLineSeries;
    auto *expected = new QLineSeries;
    expected->setName(QStringLiteral("Expected (geometric)"));
    // The first bin sets the width for all: one from 0 to 4 gives 5. Without bins a width of 1
    // keeps the axis and its tick interval above zero.
    const int width = balls.gaps.isEmpty() ? 1 : balls.gaps[0].to - balls.gaps[0].from + 1;
    double top = 0;
    for (const GapBin &bin : balls.gaps) {
        // Four points draw a bar: up from the base line, across, and down again. A bin from 10
        // with a width of 5 spans 10 to 15, and its expectation is plotted in the middle, at 12.5.
        outline->append(bin.from, 0);
        outline->append(bin.from, bin.seen);
        outline->append(bin.from + width, bin.seen);
        outline->append(bin.from + width, 0);
        expected->append(bin.from + width / 2.0, bin.expected);
        top = std::max({top, double(bin.seen), bin.expected});
    }
    auto *seen = areaSeries(outline);
    seen->setName(QStringLiteral("Gaps seen"));
    chart->addSeries(seen);
    chart->addSeries(expected);
    QPen pen = expected->pen();
    pen.setWidthF(2.5);
    expected->setPen(pen);

    const int end = balls.gaps.isEmpty() ? width : balls.gaps.back().from + width;
    auto *x = new QValueAxis;
    x->setRange(0, end);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(5 * width);
    x->setTitleText(QStringLiteral("Drawings missed"));
    return withAxes(chart, x, countAxis(top, QStringLiteral("Gaps")), parent);
}

QWidget *makeFairnessChart(const QVector<double> &fairChiSquares, double chiSquare, const QString &title,
                           QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    constexpr int Bins = 40;
    const double low = std::min(fairChiSquares.isEmpty() ? chiSquare : fairChiSquares.front(), chiSquare);
    const double high = std::max(fairChiSquares.isEmpty() ? chiSquare : fairChiSquares.back(), chiSquare);
    const double width = std::max((high - low) / Bins, 1e-9);
    QVector<int> counts(Bins, 0);
    for (const double c : fairChiSquares)
        ++counts[std::min(Bins - 1, static_cast<int>((c - low) / width))];

    auto *outline = new QLineSeries;
    int top = 0;
    for (int i = 0; i < Bins; ++i) {
        outline->append(low + i * width, counts[i]);
        outline->append(low + (i + 1) * width, counts[i]);
        top = std::max(top, counts[i]);
    }
    auto *fair = areaSeries(outline);
    fair->setName(QStringLiteral("Fair histories"));
    auto *observed = new QLineSeries;
    observed->setName(QStringLiteral("This history"));
    observed->append(chiSquare, 0);
    observed->append(chiSquare, top * 1.05);
    chart->addSeries(fair);
    chart->addSeries(observed);

    auto *x = new QValueAxis;
    x->setRange(low, low + Bins * width);
    x->setLabelFormat(QStringLiteral("%d"));
    x->applyNiceNumbers();
    x->setTitleText(QStringLiteral("Chi-square"));
    QChartView *view = withAxes(chart, x, countAxis(top, QStringLiteral("Histories")), parent);
    standOut(*chart, observed, fair);
    return view;
}

QWidget *makePrizeChart(const PrizeTable &prizes, const Game &game, QWidget *parent)
{
    auto *chart = new QChart;
    const QLocale locale;
    chart->setTitle(
        QStringLiteral("What a ticket of $%1 wins back on average").arg(locale.toString(prizes.ticketPrice, 'f', 2)));
    auto *won = new QBarSet(QStringLiteral("Won back, by tier"));
    auto *lost = new QBarSet(QStringLiteral("Not won back"));
    QStringList categories;
    double returned = 0;
    double top = prizes.ticketPrice;
    // The first category stands at the bottom: the jackpot goes last, to the top.
    for (int i = PrizeTierCount - 1; i >= 0; --i) {
        const auto tier = static_cast<PrizeTier>(i);
        const double value = prizes.amount(tier).value_or(0) / tierOdds(tier, game.whiteMax, game.powerMax);
        returned += value;
        top = std::max(top, value);
        categories << prizeTierName(tier);
        *won << value;
        *lost << 0;
    }
    categories.prepend(QStringLiteral("Not won back"));
    won->insert(0, 0);
    lost->insert(0, std::max(0.0, prizes.ticketPrice - returned));
    auto *series = new QHorizontalStackedBarSeries;
    series->append(won);
    series->append(lost);
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto *y = new QBarCategoryAxis;
    y->append(categories);
    auto *x = new QValueAxis;
    x->setRange(0, top * 1.05);
    x->applyNiceNumbers();
    x->setLabelFormat(QStringLiteral("$%.2f"));
    x->setTitleText(QStringLiteral("Dollars a ticket, on average"));
    chart->addAxis(y, Qt::AlignLeft);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    series->attachAxis(y);
    QChartView *view = chartView(chart, parent);
    // Two lines of the labels' font for each tier, and room for the title, the axis and the
    // legend: a tier's label never shrinks to "...".
    const int line = QFontMetrics(y->labelsFont()).lineSpacing();
    view->setMinimumHeight(std::max(view->minimumHeight(), line * (2 * static_cast<int>(categories.size()) + 12)));
    return view;
}

} // namespace pbz
