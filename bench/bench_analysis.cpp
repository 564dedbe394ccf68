// "quorvane patterns --seed 1" and "quorvane chances --seed 1" as a user runs them: the
// built program in a process of its own on a given number of processors (its affinity
// mask), timed from start to exit.
//   BM_PatternsCommand/2, BM_ChancesCommand/2: the whole bundled history (3,261 drawings,
//   1997 to 2026) on 2 processors.
//   BM_ChancesCommandLarge/15: a history of 30,000 drawings on 15 processors (as many as
//   the machine has, when fewer).

#include "sim/Simulator.h"
#include "store/BundledHistory.h"
#include "store/DrawingStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

using namespace pbz;

namespace {

constexpr int LargeHistory = 30'000;

struct AnalysisFiles {
    QTemporaryDir dir;
    QString bundled, large;

    AnalysisFiles()
    {
        bundled = dir.filePath(QStringLiteral("bundled.db"));
        large = dir.filePath(QStringLiteral("large.db"));
        // The whole bundled history, 1997 to 2026, every era since 1997.
        const QVector<Drawing> history = bundledDrawings(BundledHistory::Whole);
        QString error;
        if (!DrawingStore(bundled).create(history, &error))
            std::fprintf(stderr, "cannot create the drawing database: %s\n", qPrintable(error));
        // The bundled history, then fair drawings of the current game on its drawing days.
        QVector<Drawing> more = history;
        const RuleEra *era = eraOf(history.back().gameDate);
        RandomSource random(30'000);
        std::array<qint32, MaxWhiteBall + 1> whites{};
        std::array<qint32, MaxPowerBall + 1> powers{};
        for (QDate date = history.back().gameDate.addDays(1); more.size() < LargeHistory; date = date.addDays(1)) {
            if (!era->isDrawingDay(date))
                continue;
            const SimDrawing d = drawAndCount(whites.data() + 1, powers.data() + 1, SimRanges::of(era->game), random);
            Drawing drawing;
            drawing.gameDate = date;
            drawing.whites = {d.whites[0], d.whites[1], d.whites[2], d.whites[3], d.whites[4]};
            drawing.powerBall = d.power;
            more.push_back(drawing);
        }
        if (!DrawingStore(large).create(more, &error))
            std::fprintf(stderr, "cannot create the large drawing database: %s\n", qPrintable(error));
    }
};

AnalysisFiles &files()
{
    static AnalysisFiles instance;
    return instance;
}

// Runs "quorvane --database DB COMMAND --seed 1" on the first `processors` processors of
// this process, its output thrown away; returns the exit status.
int runCommand(const QString &database, const char *command, int processors)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    // The child takes the affinity of the thread that starts it.
    sched_setaffinity(0, sizeof chosen, &chosen);
    const QByteArray program = QV_PROGRAM;
    const QByteArray db = QFile::encodeName(database);
    char *argv[] = {const_cast<char *>(program.constData()),
                    const_cast<char *>("--database"),
                    const_cast<char *>(db.constData()),
                    const_cast<char *>(command),
                    const_cast<char *>("--seed"),
                    const_cast<char *>("1"),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    sched_setaffinity(0, sizeof before, &before);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void commandBenchmark(benchmark::State &st, const QString &database, const char *command)
{
    const int processors = static_cast<int>(st.range(0));
    for (auto _ : st) {
        if (runCommand(database, command, processors) != 0) {
            st.SkipWithError("the command failed");
            return;
        }
    }
    st.SetLabel("runs");
}

void BM_PatternsCommand(benchmark::State &st)
{
    commandBenchmark(st, files().bundled, "patterns");
}
BENCHMARK(BM_PatternsCommand)->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChancesCommand(benchmark::State &st)
{
    commandBenchmark(st, files().bundled, "chances");
}
BENCHMARK(BM_ChancesCommand)->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ChancesCommandLarge(benchmark::State &st)
{
    commandBenchmark(st, files().large, "chances");
}
BENCHMARK(BM_ChancesCommandLarge)->Args({15, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
