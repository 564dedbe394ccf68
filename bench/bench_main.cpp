// quorvane_bench [benchmark flags]: runs the benchmarks (window ones on the Qt platform
// of the environment).
// quorvane_bench --report <run.json> <xvfb.json>: prints the figures and the ratios
// against the targets from two runs' JSON output.

#include "BenchReport.h"
#include "BenchWindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: %s --report <run.json> <xvfb.json>\n", argv[0]);
            return 2;
        }
        return printBenchReport(argv[2], argv[3]);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeBenchWindow();
    return 0;
}
