#include "tickets/ui/BacktestWindow.h"

#include "services/TextFormat.h"
#include "store/DrawingHistory.h"
#include "store/HistoryFollower.h"
#include "tickets/BacktestText.h"
#include "widgets/HistoryChangedNote.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pbz {

namespace {

constexpr int ProgressIntervalMs = 50;

} // namespace

BacktestWindow::BacktestWindow(const Services &services, const DrawingStore &store, QWidget *parent)
    : TicketWindow(services, store, "BacktestWindow", QStringLiteral("Backtest - PowerBall"), parent)
{
    m_intro = makeText(
        "Intro",
        QStringLiteral("Does Super Pick beat Quick Pick? For every stored drawing of the current game after its first "
                       "%1, a Super Pick is made from the drawings before it, as Load History would have ranked them "
                       "that day, and a Quick Pick is drawn; both are scored against the drawing. The same seed gives "
                       "the same figures.")
            .arg(BacktestWarmup),
        true);
    auto *seedLabel = makeText("SeedLabel", QStringLiteral("&Seed:"));
    m_seed = new QLineEdit(QString::number(BacktestDefaultSeed), this);
    m_seed->setObjectName(QStringLiteral("Seed"));
    m_seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), m_seed));
    m_seed->setMaximumWidth(m_tw(2400));
    m_seed->setAccessibleName(QStringLiteral("Seed"));
    seedLabel->setBuddy(m_seed);
    m_runButton = makeButton("Run", QStringLiteral("&Run"));
    m_runButton->setDefault(true);
    m_cancel = makeButton("Cancel", QStringLiteral("Cancel"));
    m_cancel->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setAccessibleName(QStringLiteral("Backtest progress"));
    m_status = makeText("Status");
    m_summary = makeText("Summary", QString(), true);
    m_figures = makeList(
        "Figures", {QString(), QStringLiteral("Super Pick"), QStringLiteral("Quick Pick"), QStringLiteral("Chance")},
        {1, 2, 3}, 0);
    m_figures->setAccessibleName(QStringLiteral("Backtest figures"));
    m_figures->setSelectionMode(QAbstractItemView::NoSelection);
    preferSize(m_figures, QSize(m_tw(8400), 0));
    m_difference = makeText("Difference", QString(), true);
    m_verdict = makeText("Verdict", QString(), true);
    QFont bold = m_verdict->font();
    bold.setBold(true);
    m_verdict->setFont(bold);
    m_close = makeButton("Close", QStringLiteral("Close"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(seedLabel);
    controls->addWidget(m_seed);
    controls->addWidget(m_runButton);
    controls->addWidget(m_cancel);
    controls->addWidget(m_progress, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_close);
    m_changed = new HistoryChangedNote(QStringLiteral("Run &again"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_changed);
    layout->addWidget(m_intro);
    layout->addLayout(controls);
    layout->addWidget(m_summary);
    layout->addWidget(m_figures, 1);
    layout->addWidget(m_difference);
    layout->addWidget(m_verdict);
    layout->addLayout(bottom);
    m_intro->setMinimumWidth(m_tw(8400));

    m_work = new BackgroundWork(this);
    connect(m_work, &BackgroundWork::progress, this, [this](int done, int total) {
        m_done = done;
        m_total = total;
    });
    connect(m_work, &BackgroundWork::finished, this, &BacktestWindow::runFinished);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(ProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &BacktestWindow::showProgress);
    connect(m_runButton, &QPushButton::clicked, this, &BacktestWindow::run);
    connect(m_changed, &HistoryChangedNote::redoRequested, this, &BacktestWindow::run);
    m_follower = new HistoryFollower(m_store, this);
    connect(m_follower, &HistoryFollower::historyChanged, this, &BacktestWindow::historyChanged);
    connect(m_cancel, &QPushButton::clicked, this, &BacktestWindow::cancel);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

BacktestWindow::~BacktestWindow()
{
    m_work->stop();
}

void BacktestWindow::load()
{
    m_status->setText(QStringLiteral("Choose a seed and press Run."));
    openFitted();
    show();
    activateWindow();
    m_runButton->setFocus();
}

bool BacktestWindow::isRunning() const
{
    return m_work->running();
}

void BacktestWindow::setProgressObserver(std::function<void(int, int)> observer)
{
    m_observer = std::move(observer);
}

void BacktestWindow::run()
{
    if (isRunning())
        return;
    bool ok = false;
    const quint64 seed = m_seed->text().toULongLong(&ok);
    if (!ok) {
        tell(QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615."));
        m_seed->setFocus();
        return;
    }
    m_run = std::make_shared<Run>();
    m_done = m_total = 0;
    const std::shared_ptr<Run> run = m_run;
    const DrawingStore store = m_store;
    m_work->start([run, store, seed, observer = m_observer](const WorkControl &control) {
        const std::optional<DrawingHistory> history = DrawingHistory::read(store, &run->error);
        if (!history)
            return;
        run->drawings = history->drawings();
        run->result = runBacktest(*history, seed, [&](int done, int total) {
            if (observer)
                observer(done, total);
            control.progress(done, total);
            return !control.cancelled();
        });
    });
    m_runButton->setEnabled(false);
    m_seed->setEnabled(false);
    m_cancel->setEnabled(true);
    m_cancel->setFocus();
    m_progress->setRange(0, 0); // busy until the first drawing is done
    m_status->setText(QStringLiteral("Reading the drawings..."));
    m_progressTimer->start();
}

void BacktestWindow::cancel()
{
    if (!isRunning())
        return;
    m_work->cancel();
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Cancelling..."));
}

void BacktestWindow::showProgress()
{
    if (!isRunning() || m_work->cancelRequested())
        return;
    const int total = m_total;
    if (total == 0)
        return;
    const int done = m_done;
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_status->setText(QStringLiteral("Drawing %1 of %2...").arg(QLocale().toString(done), QLocale().toString(total)));
}

void BacktestWindow::runFinished(bool)
{
    m_progressTimer->stop();
    const std::shared_ptr<Run> run = std::move(m_run);

    m_runButton->setEnabled(true);
    m_seed->setEnabled(true);
    m_cancel->setEnabled(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_runButton->setFocus();

    if (!run->error.isEmpty()) {
        m_status->setText(QStringLiteral("The drawings could not be read."));
        tell(run->error, MessageBoxes::Icon::Warning);
    } else if (run->result.cancelled) {
        m_status->setText(QStringLiteral("Cancelled; the figures shown are those of the last run that finished."));
    } else if (!run->result.ok) {
        m_status->setText(QStringLiteral("No backtest was run."));
        tell(run->result.error);
    } else {
        m_result = std::move(run->result);
        m_progress->setValue(1);
        m_changed->hide();
        m_follower->setComputedOn(run->drawings);
        showResult();
    }
    emit runEnded();
}

void BacktestWindow::historyChanged()
{
    if (m_follower->computedIsOld())
        m_changed->showChange(m_follower->newDrawingsSinceComputed());
}

void BacktestWindow::showResult()
{
    const BacktestResult &r = m_result;
    const QLocale locale;
    m_status->setText(QStringLiteral("Done: seed %1.").arg(r.seed));
    m_summary->setText(QStringLiteral("%1 predicted, %2 to %3, of the current game (white balls 1 to %4, "
                                      "Powerball 1 to %5); seed %6. Chance: the share chance gives, and for the "
                                      "prizes by tier the count it expects in that many drawings.")
                           .arg(r.predictions == 1 ? QStringLiteral("1 drawing")
                                                   : QStringLiteral("%1 drawings").arg(locale.toString(r.predictions)),
                                shortDateText(r.first), shortDateText(r.last))
                           .arg(r.game.whiteMax)
                           .arg(r.game.powerMax)
                           .arg(r.seed));
    m_figures->clear();
    for (const BacktestFigureRow &row : backtestFigureRows(r))
        addRow(m_figures, {row.caption, row.superPick, row.quickPick, row.chance});
    fitColumns(m_figures);
    showAllRows(m_figures);
    m_difference->setText(backtestDifferenceText(r) + QLatin1Char('.'));
    m_verdict->setText(r.verdict);
    growToFit();
}

void BacktestWindow::closeEvent(QCloseEvent *event)
{
    m_work->cancel();
    TicketWindow::closeEvent(event);
}

} // namespace pbz
