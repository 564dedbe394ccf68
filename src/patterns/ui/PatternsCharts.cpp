#include "patterns/ui/PatternsCharts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

QChartView *chartView(QChart *chart, QWidget *parent, int minimum = 300)
{
    // The light or the dark theme, as the window's palette is.
    const bool dark = parent && parent->palette().color(QPalette::Window).lightnessF() < 0.5;
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    // Bars drawn as areas take a colour that stands out on either theme (the themes' first
    // area colour is white on the dark one).
    for (QAbstractSeries *series : chart->series())
        if (auto *area = qobject_cast<QAreaSeries *>(series)) {
            area->setColor(dark ? QColor(96, 160, 230) : QColor(52, 120, 200));
            area->setBorderColor(dark ? QColor(170, 205, 245) : QColor(30, 80, 150));
        }
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *view = new QChartView(chart, parent);
    // The chart's title is all a screen reader can tell of it; its figures are in the tables.
    view->setAccessibleName(chart->title());
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(minimum, minimum);
    return view;
}

QValueAxis *valueAxis(double low, double high, const QString &title, bool whole = true)
{
    auto *axis = new QValueAxis;
    axis->setRange(low, high);
    if (whole)
        axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

QChartView *withAxes(QChart *chart, QValueAxis *x, QValueAxis *y, QWidget *parent, int minimum = 300)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chartView(chart, parent, minimum);
}

QAreaSeries *bars(QLineSeries *outline)
{
    auto *area = new QAreaSeries(outline);
    outline->setParent(area);
    return area;
}

} // namespace

QWidget *makePairHeatMap(const PairsFigures &pairs, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Each pair's excess over its expectation"));
    // Five steps of the excess in standard deviations (sd: the usual size of a chance
    // difference): blue below, grey near, red above.
    struct Level {
        const char *name;
        double below;
        QColor colour;
    };
    const Level levels[] = {
        {"\u2264 \u22122 sd", -2, QColor(33, 102, 172)}, {"\u22122 to \u22121", -1, QColor(146, 197, 222)},
        {"within 1 sd", 1, QColor(160, 160, 160)},       {"+1 to +2", 2, QColor(244, 165, 130)},
        {"\u2265 +2 sd", 1e300, QColor(178, 24, 43)},
    };
    QVector<QScatterSeries *> series;
    for (const Level &level : levels) {
        auto *s = new QScatterSeries;
        s->setName(QString::fromUtf8(level.name));
        s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        s->setColor(level.colour);
        s->setBorderColor(Qt::transparent);
        series << s;
    }
    for (const PairFigure &p : pairs.pairs) {
        const double z = p.variance > 0 ? p.excess() / std::sqrt(p.variance) : 0;
        int l = 0;
        while (l < 4 && z >= levels[l].below)
            ++l;
        series[l]->append(p.b, p.a);
    }
    for (QScatterSeries *s : series)
        chart->addSeries(s);
    const int span = std::max(1, pairs.span);
    const auto numberAxis = [span](const QString &title) {
        auto *axis = valueAxis(0.5, span + 0.5, title);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(10);
        return axis;
    };
    QChartView *view = withAxes(chart, numberAxis(QStringLiteral("Second number")),
                                numberAxis(QStringLiteral("First number")), parent, 320);
    // The levels' colours over the theme's, which the view has just applied.
    for (int l = 0; l < series.size(); ++l) {
        series[l]->setColor(levels[l].colour);
        series[l]->setBorderColor(Qt::transparent);
    }
    // A square as wide as one number of the plot.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [series, span](const QRectF &area) {
        const double size = std::max(2.0, std::min(area.width(), area.height()) / span);
        for (QScatterSeries *s : series)
            s->setMarkerSize(size);
    });
    return view;
}

QWidget *makeMaxPairChart(const QVector<int> &fairMax, int observed, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("The most frequent pair in each fair history"));
    int low = observed;
    int high = observed;
    for (const int m : fairMax) {
        low = std::min(low, m);
        high = std::max(high, m);
    }
    QVector<int> counts(high - low + 1, 0);
    for (const int m : fairMax)
        ++counts[m - low];
    auto *outline = new QLineSeries;
    int top = 1;
    for (int i = 0; i < counts.size(); ++i) {
        outline->append(low + i - 0.5, 0);
        outline->append(low + i - 0.5, counts[i]);
        outline->append(low + i + 0.5, counts[i]);
        outline->append(low + i + 0.5, 0);
        top = std::max(top, counts[i]);
    }
    auto *fair = bars(outline);
    fair->setName(QStringLiteral("Fair histories"));
    auto *seen = new QLineSeries;
    seen->setName(QStringLiteral("This history"));
    seen->append(observed, 0);
    seen->append(observed, top * 1.05);
    chart->addSeries(fair);
    chart->addSeries(seen);
    QPen pen = seen->pen();
    pen.setWidthF(3);
    seen->setPen(pen);
    auto *y = valueAxis(0, top * 1.05, QStringLiteral("Histories"));
    y->applyNiceNumbers();
    return withAxes(chart, valueAxis(low - 1, high + 1, QStringLiteral("Drawn together (most frequent pair)")), y,
                    parent);
}

QWidget *makeWaitsChart(const WaitsFigures &waits, const QString &title, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    auto *outline = new QLineSeries;
    auto *expected = new QLineSeries;
    expected->setName(QStringLiteral("Geometric law (fair drawings)"));
    const int width = waits.bins.isEmpty() ? 1 : waits.bins[0].to - waits.bins[0].from + 1;
    double top = 1;
    for (const WaitBin &b : waits.bins) {
        outline->append(b.from, 0);
        outline->append(b.from, b.seen);
        outline->append(b.from + width, b.seen);
        outline->append(b.from + width, 0);
        expected->append(b.from + width / 2.0, b.expected);
        top = std::max({top, double(b.seen), b.expected});
    }
    auto *seen = bars(outline);
    seen->setName(QStringLiteral("Waits seen"));
    chart->addSeries(seen);
    chart->addSeries(expected);
    QPen pen = expected->pen();
    pen.setWidthF(2.5);
    expected->setPen(pen);
    const int end = waits.bins.isEmpty() ? width : waits.bins.back().from + width;
    auto *x = valueAxis(0, end, QStringLiteral("Drawings missed (the last bar: that many or more)"));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(5 * width);
    auto *y = valueAxis(0, top * 1.05, QStringLiteral("Waits"));
    y->applyNiceNumbers();
    return withAxes(chart, x, y, parent);
}

QWidget *makeShapeChart(const ShapeFigures &shape, const QString &title, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    auto *expected = new QLineSeries;
    expected->setName(QStringLiteral("Expected (exact)"));
    const bool perBall = shape.kind == ShapeKind::Decades || shape.kind == ShapeKind::LastDigits;
    auto *y = [&] {
        double top = 1;
        for (const ShapeRow &r : shape.rows)
            top = std::max({top, double(r.observed), r.expected});
        auto *axis = valueAxis(0, top * 1.08, perBall ? QStringLiteral("White balls") : QStringLiteral("Drawings"));
        axis->applyNiceNumbers();
        return axis;
    }();
    QPen pen = expected->pen();
    pen.setWidthF(2.5);
    if (shape.kind == ShapeKind::Sum) {
        // Sums in bins of ten on a scale of their own: too many bins for a label each.
        auto *outline = new QLineSeries;
        for (const ShapeRow &r : shape.rows) {
            const double from = r.value * 10;
            outline->append(from, 0);
            outline->append(from, r.observed);
            outline->append(from + 10, r.observed);
            outline->append(from + 10, 0);
            expected->append(from + 5, r.expected);
        }
        auto *seen = bars(outline);
        seen->setName(QStringLiteral("Seen"));
        chart->addSeries(seen);
        chart->addSeries(expected);
        expected->setPen(pen);
        const double low = shape.rows.isEmpty() ? 0 : shape.rows.front().value * 10;
        const double high = shape.rows.isEmpty() ? 10 : shape.rows.back().value * 10 + 10;
        auto *x = valueAxis(low, high, QStringLiteral("Sum of the five white balls"));
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(0);
        x->setTickInterval(50);
        return withAxes(chart, x, y, parent);
    }
    auto *seen = new QBarSet(QStringLiteral("Seen"));
    QStringList categories;
    for (int i = 0; i < shape.rows.size(); ++i) {
        const ShapeRow &r = shape.rows[i];
        *seen << r.observed;
        expected->append(i, r.expected);
        categories << (shape.kind == ShapeKind::Decades ? QStringLiteral("%1+").arg(std::max(1, r.value * 10))
                                                        : QString::number(r.value));
    }
    auto *series = new QBarSeries;
    series->append(seen);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    chart->addSeries(expected);
    expected->setPen(pen);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(shape.kind == ShapeKind::OddEven       ? QStringLiteral("Odd numbers in the drawing")
                    : shape.kind == ShapeKind::LowHigh     ? QStringLiteral("Low numbers in the drawing")
                    : shape.kind == ShapeKind::Consecutive ? QStringLiteral("Longest run of numbers in a row")
                    : shape.kind == ShapeKind::Decades     ? QStringLiteral("Decade")
                    : shape.kind == ShapeKind::LastDigits  ? QStringLiteral("Last digit")
                                                           : QStringLiteral("Whites of the drawing before"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    expected->attachAxis(x);
    expected->attachAxis(y);
    return chartView(chart, parent);
}

QChartView *makeLineupChart(const QVector<int> &counts, const QVector<double> &expected, double scale,
                            const QString &title, QWidget *parent)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    // Each number's count less its expected count: the part chance decides, on one scale for
    // every chart of the line-up.
    auto *outline = new QLineSeries;
    for (int n = 1; n < counts.size(); ++n) {
        const double excess = counts[n] - expected.value(n);
        outline->append(n - 0.45, 0);
        outline->append(n - 0.45, excess);
        outline->append(n + 0.45, excess);
        outline->append(n + 0.45, 0);
    }
    // Filled between the bars' outline and the zero line, so that a bar below it goes down.
    auto *zero = new QLineSeries;
    zero->append(0.5, 0);
    zero->append(counts.size() - 0.5, 0);
    auto *area = new QAreaSeries(outline, zero);
    outline->setParent(area);
    zero->setParent(area);
    chart->addSeries(area);
    auto *x = valueAxis(0.5, counts.size() - 0.5, QString());
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(20);
    auto *y = valueAxis(-scale, scale, QString());
    QChartView *view = withAxes(chart, x, y, parent, 150);
    view->setMinimumWidth(120);
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    return view;
}

} // namespace pbz
