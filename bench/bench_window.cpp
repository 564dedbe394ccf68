// A full run through the main window's run control: Start pressed, the loop with its
// progress step every 1,000 drawings, the limit step, Stop and the results view.

#include "BenchWindow.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
#include "sim/ui/SimRunControl.h"
#include "store/DrawingCsv.h"
#include "widgets/LoadedWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The main window on the bundled history, its messages recorded instead of shown so the
// limit's message does not wait.
struct BenchWindow {
    FakeServices fakes;
    TestDatabase db{bundledHistory()};
    LoadedWindows windows;
    std::unique_ptr<PBForm> form;

    BenchWindow()
    {
        form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
        form->Form_Load();
        form->History_Click();
        // Let the window be mapped and painted once before anything is timed.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

std::unique_ptr<BenchWindow> g_window;

BenchWindow &window()
{
    if (!g_window)
        g_window = std::make_unique<BenchWindow>();
    return *g_window;
}

void BM_WindowRun(benchmark::State &st)
{
    BenchWindow &w = window();
    const qint64 count = st.range(0);
    w.form->simRunControl().setLimit(count);
    for (auto _ : st) {
        // Re-Start: a new run from zero up to the limit, which presses Stop.
        w.form->state().SimStopRequested = true;
        w.form->pressCommand(Command::Command1);
        if (w.form->state().SimGameCount != count || w.form->state().SimActive) {
            st.SkipWithError("the run did not end at its limit");
            break;
        }
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_WindowRun)->Arg(100'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

void closeBenchWindow()
{
    g_window.reset();
}
