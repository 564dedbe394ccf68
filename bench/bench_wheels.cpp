// quorvane_wheel_bench [SECONDS [V,T...]]: builds each covering "T if T" of the table below on every
// processor this process may run on (its affinity mask: run it under taskset -c 0 for one
// core), with the wheel's default time limit (or SECONDS), as the command line builds it,
// and prints its size beside the best known size and the Schönheim bound, the seconds it
// took (search and check), and whether it meets its target. On more than one core: the
// best known size for C(v,5,3) up to v = 20 and C(v,5,4) up to v = 16, within 2% of it
// for C(v,5,3) up to 25 and C(v,5,4) up to 20. On one core: within 5% of it for all.
// With V,T pairs after the seconds, builds only those coverings C(V,5,T).
// Exits 1 when a wheel fails its check or misses a target.

#include "wheels/Wheel.h"
#include "wheels/WheelText.h"

#include <QThread>
#include <cstdio>
#include <cstdlib>

using namespace pbz;

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : DefaultWheelSeconds;
    const int threads = std::max(1, QThread::idealThreadCount());
    struct Covering {
        int v, t;
    };
    std::vector<Covering> coverings;
    for (int v = 6; v <= 25; ++v)
        coverings.push_back({v, 3});
    for (int v = 6; v <= 20; ++v)
        coverings.push_back({v, 4});
    if (argc > 2) {
        coverings.clear();
        for (int i = 2; i < argc; ++i) {
            Covering c{};
            if (std::sscanf(argv[i], "%d,%d", &c.v, &c.t) == 2 && c.v >= 6 && c.v <= 30 && c.t >= 2 && c.t <= 4)
                coverings.push_back(c);
            else
                std::fprintf(stderr, "ignored %s: not V,T with 6 <= V <= 30 and 2 <= T <= 4\n", argv[i]);
        }
    }
    std::printf("%d %s, time limit %.1f s, seed 1.\n\n", threads, threads == 1 ? "core" : "cores", seconds);
    std::printf("%-10s %6s %6s %6s %8s %8s  %s\n", "covering", "size", "best", "bound", "seconds", "vs best", "target");
    int failures = 0;
    double total = 0;
    for (const Covering &c : coverings) {
        WheelRequest request;
        for (int i = 1; i <= c.v; ++i)
            request.numbers << i;
        request.guarantee = {c.t, c.t};
        request.threads = threads;
        request.timeLimitMs = static_cast<int>(seconds * 1000);
        const WheelBuild build = buildWheel(request);
        char name[32];
        std::snprintf(name, sizeof name, "C(%d,5,%d)", c.v, c.t);
        if (build.status != WheelStatus::Built) {
            std::printf("%-10s failed: %s\n", name, qPrintable(build.error));
            ++failures;
            continue;
        }
        const Wheel &w = build.wheel;
        const auto size = static_cast<int>(w.tickets.size());
        const double over = w.bestKnown > 0 ? 100.0 * (size - w.bestKnown) / w.bestKnown : 0;
        const bool equal = c.t == 3 ? c.v <= 20 : c.v <= 16;
        const char *target = threads == 1 ? "5%" : equal ? "equal" : "2%";
        const bool met = threads == 1 ? over <= 5.0 : equal ? size <= w.bestKnown : over <= 2.0;
        failures += !met || !w.check.holds();
        const double took = w.searchSeconds + w.checkSeconds;
        total += took;
        std::printf("%-10s %6d %6d %6lld %8.2f %7.1f%%  %-5s %s%s\n", name, size, w.bestKnown,
                    static_cast<long long>(w.lowerBound), took, over, target, met ? "met" : "MISSED",
                    w.check.holds() ? "" : " (CHECK FAILED)");
        std::fflush(stdout);
    }
    std::printf("\n%.1f s in all; targets %s.\n", total, failures == 0 ? "all met" : "some missed");
    return failures == 0 ? 0 : 1;
}
