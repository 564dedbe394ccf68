#include "BenchReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

struct Matrix {
    int white;
    int power;
    QString key() const { return QStringLiteral("%1/%2").arg(white).arg(power); }
    // Random values a drawing needs on average: five distinct whites, each drawn again
    // on a repeat, and the Powerball.
    double valuesPerDrawing() const
    {
        double values = 1;
        for (int j = 0; j < 5; ++j)
            values += double(white) / double(white - j);
        return values;
    }
};

struct Figures {
    QString platform;
    // ns per item of every repetition, by family and arguments without the item count:
    // "BM_WorkerLoop/53/42", "BM_Workers/53/42/2", "BM_Generator".
    QMap<QString, QVector<double>> nsPerItem;
    QMap<QString, QVector<double>> peakMb; // the benchmarks that report their peak memory
    // The window runs' own counters, by the same keys: caption changes per second and the
    // worst gap between two firings of a 10 ms timer of the window's thread.
    QMap<QString, QVector<double>> captionsPerSecond;
    QMap<QString, QVector<double>> worstTimerMs;
    // The workers' runs: processor time over wall time.
    QMap<QString, QVector<double>> processorsUsed;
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

// "BM_Workers/53/42/2/100000000/iterations:1/real_time": the key "BM_Workers/53/42/2"
// and 100000000 items (the last numeric argument).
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
    for (const QJsonValue &value : doc.object().value(QStringLiteral("benchmarks")).toArray()) {
        const QJsonObject b = value.toObject();
        if (b.value(QStringLiteral("run_type")).toString() != QLatin1String("iteration") ||
            b.value(QStringLiteral("error_occurred")).toBool())
            continue;
        const QStringList parts = b.value(QStringLiteral("run_name")).toString().split(QLatin1Char('/'));
        QStringList args;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            bool numeric = false;
            parts[i].toLongLong(&numeric);
            if (numeric)
                args << parts[i];
        }
        if (args.isEmpty())
            continue;
        const double items = args.takeLast().toDouble();
        const QString key = QStringList{parts[0], args.join(QLatin1Char('/'))}.join(QLatin1Char('/'));
        const double ns = b.value(QStringLiteral("real_time")).toDouble() *
                          nsPerUnit(b.value(QStringLiteral("time_unit")).toString());
        const QString name = args.isEmpty() ? parts[0] : key;
        figures.nsPerItem[name].push_back(ns / items);
        if (b.contains(QStringLiteral("peak_MB")))
            figures.peakMb[name].push_back(b.value(QStringLiteral("peak_MB")).toDouble());
        if (parts[0] == QLatin1String("BM_Workers"))
            figures.processorsUsed[key].push_back(b.value(QStringLiteral("processors_used")).toDouble());
        if (parts[0] == QLatin1String("BM_WindowRun")) {
            figures.platform = b.value(QStringLiteral("label")).toString();
            figures.captionsPerSecond[key].push_back(b.value(QStringLiteral("captions_per_s")).toDouble());
            figures.worstTimerMs[key].push_back(b.value(QStringLiteral("worst_timer_ms")).toDouble());
        }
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

void printFigure(const QString &what, const Figures &f, const QString &name, const char *per)
{
    const auto b = best(f, name);
    const auto m = median(f, name);
    const QByteArray text = what.toUtf8();
    if (b && m)
        std::printf("  %-56s %8.3f ns/%-8s %8.1f M/s   (median %.3f, %d runs)\n", text.constData(), *b, per, 1e3 / *b,
                    *m, static_cast<int>(f.nsPerItem.value(name).size()));
    else
        std::printf("  %-56s %8s\n", text.constData(), "missing");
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

// Prints one target line, judged on the best times, with the ratio of the medians beside
// it; returns whether it was met (a missing figure is not met).
bool printTarget(const QString &what, std::optional<double> ratio, std::optional<double> medianRatio, bool atLeast,
                 double target)
{
    const QByteArray text = what.toUtf8();
    if (!ratio) {
        std::printf("  %-60s %8s   %s %.2fx   NOT MEASURED\n", text.constData(), "-", atLeast ? ">=" : "<=", target);
        return false;
    }
    const bool met = atLeast ? *ratio >= target : *ratio <= target;
    std::printf("  %-60s %7.2fx   %s %.2fx   %-8s (medians: %.2fx)\n", text.constData(), *ratio,
                atLeast ? ">=" : "<=", target, met ? "met" : "NOT MET", medianRatio.value_or(0.0));
    return met;
}

// The largest worker count measured for a matrix (the "all processors" figure).
int allWorkers(const Figures &f, const Matrix &m)
{
    int most = 0;
    const QString prefix = QStringLiteral("BM_Workers/") + m.key() + QLatin1Char('/');
    for (auto it = f.nsPerItem.keyBegin(); it != f.nsPerItem.keyEnd(); ++it)
        if (it->startsWith(prefix))
            most = std::max(most, it->mid(prefix.size()).toInt());
    return most;
}

// The import of a large file of `rows` rows: best time and peak memory against the
// targets.
bool printImportFigure(const char *what, const Figures &f, const QString &name, double rows, double seconds,
                       double megabytes)
{
    const auto b = best(f, name);
    const QVector<double> peaks = f.peakMb.value(name);
    if (!b || peaks.isEmpty()) {
        std::printf("  %-44s NOT MEASURED\n", what);
        return false;
    }
    const double s = *b * rows / 1e9;
    const double mb = *std::max_element(peaks.begin(), peaks.end());
    const bool met = s < seconds && mb < megabytes;
    std::printf("  %-44s %6.2f s (< %.0f s)   peak %6.1f MB (< %.0f MB)   %s\n", what, s, seconds, mb, megabytes,
                met ? "met" : "NOT MET");
    return met;
}

// A command's run: its best time in seconds against the target.
bool printSecondsFigure(const char *what, const Figures &f, const QString &name, double seconds)
{
    const auto b = best(f, name);
    if (!b) {
        std::printf("  %-60s NOT MEASURED\n", what);
        return false;
    }
    const double s = *b / 1e9;
    const bool met = s < seconds;
    std::printf("  %-60s %6.3f s (< %.1f s)   %s\n", what, s, seconds, met ? "met" : "NOT MET");
    return met;
}

} // namespace

int printBenchReport(const char *runJson, const char *xvfbJson)
{
    const std::optional<Figures> run = readRun(runJson);
    const std::optional<Figures> xvfb = readRun(xvfbJson);
    if (!run || !xvfb)
        return 2;
    const Matrix matrices[] = {{53, 42}, {69, 26}};
    const QString generator = QStringLiteral("BM_Generator");

    std::printf("\nSimulator figures, wall clock (best of the repetitions; medians in brackets)\n");
    printFigure(QStringLiteral("generator alone (xoshiro256+), per 64-bit output"), *run, generator, "output");
    for (const Matrix &m : matrices) {
        const QString k = m.key();
        std::printf(" %s (%.3f values per drawing)\n", qPrintable(k), m.valuesPerDrawing());
        printFigure(QStringLiteral("six values one by one (below()), no test or count"), *run,
                    QStringLiteral("BM_Values/") + k, "drawing");
        printFigure(QStringLiteral("one worker's loop (fastest kernel)"), *run, QStringLiteral("BM_WorkerLoop/") + k,
                    "drawing");
        printFigure(QStringLiteral("one worker's loop (plain kernel, one lane at a time)"), *run,
                    QStringLiteral("BM_WorkerLoopPlain/") + k, "drawing");
        printFigure(QStringLiteral("naive peer (mt19937 + float)"), *run, QStringLiteral("BM_NaivePeer/") + k,
                    "drawing");
        const int all = allWorkers(*run, m);
        for (int threads : {1, all}) {
            const QString name = QStringLiteral("BM_Workers/%1/%2").arg(k).arg(threads);
            printFigure(QStringLiteral("workers alone, %1 thread(s)").arg(threads), *run, name, "drawing");
            const QVector<double> used = run->processorsUsed.value(name);
            if (!used.isEmpty())
                std::printf("    processors the run got: %.2f to %.2f\n", *std::min_element(used.begin(), used.end()),
                            *std::max_element(used.begin(), used.end()));
        }
        for (const Figures *f : {&*run, &*xvfb}) {
            const QString window = QStringLiteral("BM_WindowRun/") + k;
            printFigure(QStringLiteral("full run through PBForm (%1)").arg(f->platform), *f, window, "drawing");
            const QVector<double> captions = f->captionsPerSecond.value(window);
            const QVector<double> gaps = f->worstTimerMs.value(window);
            if (!captions.isEmpty() && !gaps.isEmpty())
                std::printf("    window's thread: at most %.1f captions/s, a 10 ms timer at worst %.0f ms apart\n",
                            *std::max_element(captions.begin(), captions.end()),
                            *std::max_element(gaps.begin(), gaps.end()));
        }
    }

    std::printf("\nTargets (best times)                                               measured   target\n");
    bool met = true;
    auto target = [&](const QString &what, const Figures &fa, const QString &a, double aFactor, const Figures &fb,
                      const QString &b, double bFactor, bool atLeast, double goal) {
        met &= printTarget(what, ratio(times(best(fa, a), aFactor), times(best(fb, b), bFactor)),
                           ratio(times(median(fa, a), aFactor), times(median(fb, b), bFactor)), atLeast, goal);
    };
    for (const Matrix &m : matrices) {
        const QString k = m.key();
        const QString naive = QStringLiteral("BM_NaivePeer/") + k;
        const QString window = QStringLiteral("BM_WindowRun/") + k;
        for (const Figures *f : {&*run, &*xvfb})
            target(QStringLiteral("%1 full run (%2) faster than the naive peer by").arg(k, f->platform), *f, naive, 1,
                   *f, window, 1, true, 15.0);
        const double outputs = m.valuesPerDrawing() / 2;
        target(QStringLiteral("%1 one worker's loop / generator for %2 outputs").arg(k).arg(outputs, 0, 'f', 2), *run,
               QStringLiteral("BM_WorkerLoop/") + k, 1, *run, generator, outputs, false, 1.3);
        const int all = allWorkers(*run, m);
        target(QStringLiteral("%1 scaling from 1 to %2 workers (target 0.9 x %2)").arg(k).arg(all), *run,
               QStringLiteral("BM_Workers/%1/1").arg(k), 1, *run, QStringLiteral("BM_Workers/%1/%2").arg(k).arg(all), 1,
               true, 0.9 * all);
        std::printf("  %s full run / workers alone (offscreen, information):", qPrintable(k));
        const auto overhead = ratio(best(*run, window), best(*run, QStringLiteral("BM_Workers/%1/%2").arg(k).arg(all)));
        if (overhead)
            std::printf(" %.2fx\n", *overhead);
        else
            std::printf(" -\n");
    }

    std::printf("\nImport of a 1,500,000-row CSV file (quorvane import, best time, highest peak)\n");
    met &= printImportFigure("refused at the 32,767 limit", *run, QStringLiteral("BM_ImportRefused"), 1.5e6, 3, 64);
    met &=
        printImportFigure("every row read, all already stored", *run, QStringLiteral("BM_ImportRepeats"), 1.5e6, 3, 64);
    std::printf("\nThe fair histories of Patterns and Chances (the built program with --seed 1, best run)\n");
    met &= printSecondsFigure("patterns, the bundled history, 2 processors", *run,
                              QStringLiteral("BM_PatternsCommand/2"), 0.5);
    met &= printSecondsFigure("chances, the bundled history, 2 processors", *run, QStringLiteral("BM_ChancesCommand/2"),
                              0.5);
    met &= printSecondsFigure("chances, 30,000 drawings, 15 processors", *run,
                              QStringLiteral("BM_ChancesCommandLarge/15"), 1.0);
    std::printf("\n%s\n", met ? "All targets met." : "Some targets were not met.");
    return met ? 0 : 1;
}
