/*
 * Holds the table behind the Analysis menu: one row per window, with its names and the function
 * that makes it. A maker builds its window from the context, loads it and returns it for the
 * caller to track, or returns null when a load that can fail did so. The makers keep no state of
 * their own.
 */
#include "shell/AnalysisWindows.h"

#include "chances/ui/ChancesWindow.h"
#include "tickets/ui/BacktestWindow.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"
#include "wheels/ui/WheelWindow.h"

namespace pbz {

namespace {

QWidget *openChances(const AnalysisContext &c)
{
    // The fair histories draw from a generator seeded by the window's one generator.
    auto *window = new ChancesWindow(c.services, c.store, c.random.next(), c.parent);
    QString error;
    // Loading comes before show(), so a failure leaves nothing on screen and the window can be
    // deleted at once; the message then hangs on the main window.
    if (!window->load(&error)) {
        delete window;
        c.services.messages->tell(c.parent, error, MessageBoxes::Icon::Warning);
        return nullptr;
    }
    window->show();
    return window;
}

QWidget *openCheckTicket(const AnalysisContext &c)
{
    auto *window = new CheckTicketWindow(c.services, c.store, c.parent);
    if (!window->load()) {
        window->close();
        return nullptr;
    }
    return window;
}

} // namespace

const QVector<AnalysisWindow> &analysisWindows()
{
    // Built on the first call and never changed. The main window's menu items hold references to
    // these rows, so the table must live as long as they do.
    static const QVector<AnalysisWindow> windows{
        // A window whose history moved on says so itself and computes again on request.
        {QStringLiteral("mnuAChances"), QStringLiteral("&Chances..."), openChances, {}},
        {QStringLiteral("mnuACheckTicket"), QStringLiteral("Check a &Ticket..."), openCheckTicket, {}},
        {QStringLiteral("mnuAMyPicks"),
         QStringLiteral("My &Picks..."),
         [](const AnalysisContext &c) -> QWidget * {
             // The note is set before load() so that it is in place when the journal fills.
             auto *window = new MyPicksWindow(c.services, c.store, c.parent);
             window->setPickNote(c.pickNote);
             window->load();
             return window;
         },
         {}},
        {QStringLiteral("mnuABacktest"),
         QStringLiteral("&Backtest..."),
         [](const AnalysisContext &c) -> QWidget * {
             auto *window = new BacktestWindow(c.services, c.store, c.parent);
             window->load();
             return window;
         },
         {}},
        {QStringLiteral("mnuAWheel"),
         QStringLiteral("&Wheel..."),
         [](const AnalysisContext &c) -> QWidget * {
             auto *window = new WheelWindow(c.services, c.store, c.parent);
             window->load();
             return window;
         },
         {}},
    };
    return windows;
}

} // namespace pbz
