#include "BenchReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double ValuesPerDrawing = 6.20;

struct Figures {
    QString platform;
    QMap<QString, QVector<double>> nsPerItem; // by benchmark family and argument
    QMap<QString, QVector<double>> peakMb;    // the benchmarks that report their peak memory
};

double nsPerUnit(const QString &unit)
{
    if (unit == QLatin1String("ns"))
        return 1.0;
    if (unit == QLatin1String("us"))
        return 1e3;
    if (unit == QLatin1String("ms"))
        return 1e6;
    return 1e9;
}

// "BM_CoreLoop/100000000/iterations:1" -> "BM_CoreLoop/100000000" and 100000000 items.
std::optional<Figures> readRun(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) {
        std::fprintf(stderr, "%s is not benchmark JSON output\n", path);
        return std::nullopt;
    }
    Figures figures;
    static const QRegularExpression nameAndCount(QStringLiteral("^(BM_\\w+/(\\d+))"));
    for (const QJsonValue &value : doc.object().value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject b = value.toObject();
        if (b.value(QStringLiteral("run_type")).toString() != QLatin1String("iteration") ||
            b.value(QStringLiteral("error_occurred")).toBool())
            continue;
        const QRegularExpressionMatch m = nameAndCount.match(b.value(QStringLiteral("run_name")).toString());
        if (!m.hasMatch())
            continue;
        const double items = m.captured(2).toDouble();
        const double ns = b.value(QStringLiteral("real_time")).toDouble() *
                          nsPerUnit(b.value(QStringLiteral("time_unit")).toString());
        figures.nsPerItem[m.captured(1)].push_back(ns / items);
        if (b.contains(QStringLiteral("peak_MB")))
            figures.peakMb[m.captured(1)].push_back(b.value(QStringLiteral("peak_MB")).toDouble());
        if (m.captured(1).startsWith(QLatin1String("BM_WindowRun")))
            figures.platform = b.value(QStringLiteral("label")).toString();
    }
    return figures;
}

// The best of the repetitions: on a shared machine the fastest repetition is the one
// least disturbed by other work, so ratios of best times compare the code itself.
std::optional<double> best(const Figures &f, const QString &name)
{
    const QVector<double> v = f.nsPerItem.value(name);
    if (v.isEmpty())
        return std::nullopt;
    return *std::min_element(v.begin(), v.end());
}

std::optional<double> median(const Figures &f, const QString &name)
{
    QVector<double> v = f.nsPerItem.value(name);
    if (v.isEmpty())
        return std::nullopt;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printFigure(const char *what, const Figures &f, const QString &name, const char *per)
{
    const auto b = best(f, name);
    const auto m = median(f, name);
    if (b && m)
        std::printf("  %-48s %8.3f ns/%-8s %8.1f M/s   (median %.3f, %d runs)\n", what, *b, per, 1e3 / *b, *m,
                    static_cast<int>(f.nsPerItem.value(name).size()));
    else
        std::printf("  %-48s %8s\n", what, "missing");
}

// Prints one target line, judged on the best times, with the ratio of the medians beside
// it; returns whether it was met (a missing figure is not met).
bool printTarget(const char *what, std::optional<double> ratio, std::optional<double> medianRatio, bool atLeast,
                 double target)
{
    if (!ratio) {
        std::printf("  %-52s %8s   %s %.2fx   NOT MEASURED\n", what, "-", atLeast ? ">=" : "<=", target);
        return false;
    }
    const bool met = atLeast ? *ratio >= target : *ratio <= target;
    std::printf("  %-52s %7.2fx   %s %.2fx   %-8s (medians: %.2fx)\n", what, *ratio, atLeast ? ">=" : "<=", target,
                met ? "met" : "NOT MET", medianRatio.value_or(0.0));
    return met;
}

std::optional<double> ratio(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

std::optional<double> times(std::optional<double> a, double factor)
{
    if (!a)
        return std::nullopt;
    return *a * factor;
}

// The import of a large file: best time and peak memory against the targets.
bool printImportFigure(const char *what, const Figures &f, const QString &name, double seconds, double megabytes)
{
    const auto b = best(f, name);
    const QVector<double> peaks = f.peakMb.value(name);
    if (!b || peaks.isEmpty()) {
        std::printf("  %-44s NOT MEASURED\n", what);
        return false;
    }
    const double items = name.section(u'/', 1, 1).toDouble();
    const double s = *b * items / 1e9;
    const double mb = *std::max_element(peaks.begin(), peaks.end());
    const bool met = s < seconds && mb < megabytes;
    std::printf("  %-44s %6.2f s (< %.0f s)   peak %6.1f MB (< %.0f MB)   %s\n", what, s, seconds, mb, megabytes,
                met ? "met" : "NOT MET");
    return met;
}

} // namespace

int printBenchReport(const char *runJson, const char *xvfbJson)
{
    const std::optional<Figures> run = readRun(runJson);
    const std::optional<Figures> xvfb = readRun(xvfbJson);
    if (!run || !xvfb)
        return 2;

    const QString generatorName = QStringLiteral("BM_Generator/6000000");
    const QString coreName = QStringLiteral("BM_CoreLoop/1000000");
    const QString naiveName = QStringLiteral("BM_NaivePeer/1000000");
    const QString coreFullName = QStringLiteral("BM_CoreLoop/100000000");
    const QString windowFullName = QStringLiteral("BM_WindowRun/100000000");

    std::printf("\nSimulator figures (best of the repetitions; medians in brackets)\n");
    printFigure("generator alone (xoshiro128+), per value", *run, generatorName, "value");
    printFigure("core loop, per drawing", *run, coreName, "drawing");
    printFigure("naive peer (mt19937 + float), per drawing", *run, naiveName, "drawing");
    const QByteArray p1 = run->platform.toUtf8(), p2 = xvfb->platform.toUtf8();
    const QByteArray l1 = "core loop alone, 100,000,000 drawings (" + p1 + ")";
    const QByteArray l2 = "full run through PBForm, 100,000,000 (" + p1 + ")";
    const QByteArray l3 = "core loop alone, 100,000,000 drawings (" + p2 + ")";
    const QByteArray l4 = "full run through PBForm, 100,000,000 (" + p2 + ")";
    printFigure(l1.constData(), *run, coreFullName, "drawing");
    printFigure(l2.constData(), *run, windowFullName, "drawing");
    printFigure(l3.constData(), *xvfb, coreFullName, "drawing");
    printFigure(l4.constData(), *xvfb, windowFullName, "drawing");

    std::printf("\nTargets (best times)                                   measured   target\n");
    bool met = true;
    auto target = [&](const char *what, const Figures &fa, const QString &a, double aFactor, const Figures &fb,
                      const QString &b, double bFactor, bool atLeast, double goal) {
        met &= printTarget(what, ratio(times(best(fa, a), aFactor), times(best(fb, b), bFactor)),
                           ratio(times(median(fa, a), aFactor), times(median(fb, b), bFactor)), atLeast, goal);
    };
    target("core loop faster than the naive peer by", *run, naiveName, 1, *run, coreName, 1, true, 6.0);
    target("core loop / generator alone for 6.20 values", *run, coreName, 1, *run, generatorName, ValuesPerDrawing,
           false, 1.8);
    const QByteArray t1 = "full run / core loop alone (" + p1 + ")";
    const QByteArray t2 = "full run / core loop alone (" + p2 + ")";
    target(t1.constData(), *run, windowFullName, 1, *run, coreFullName, 1, false, 1.25);
    target(t2.constData(), *xvfb, windowFullName, 1, *xvfb, coreFullName, 1, false, 1.25);

    std::printf("\nImport of a 1,500,000-row CSV file (quorvane import, best time, highest peak)\n");
    met &= printImportFigure("refused at the 32,767 limit", *run, QStringLiteral("BM_ImportRefused/1500000"), 3, 64);
    met &= printImportFigure("every row read, all already stored", *run, QStringLiteral("BM_ImportRepeats/1500000"), 3,
                             64);
    std::printf("\n%s\n", met ? "All targets met." : "Some targets were not met.");
    return met ? 0 : 1;
}
