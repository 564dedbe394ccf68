/*
 * Turns the user's numbers and a guarantee into a searched set of tickets, then shows, prices,
 * prints, exports or keeps it. build reads the boxes and the latest stored game, then hands a
 * background job a shared Run; while the job works, a timer polls that Run for progress. The end
 * arrives in buildFinished, which moves the result into m_wheel, and showWheel draws from there.
 * Print, export and picks also work from m_wheel, so a search that ends without tickets leaves the
 * earlier wheel in use. load must be called after construction to size and show the window.
 */
#include "wheels/ui/WheelWindow.h"

#include "store/DrawingHistory.h"
#include "store/HistoryFollower.h"
#include "store/SaveTarget.h"

#include "platform/SystemSummaryPrinter.h"
#include "services/RandomSource.h"
#include "stats/PBMain.h"
#include "stats/PrizeTiers.h"
#include "store/PickStore.h"
#include "wheels/WheelText.h"
#include "widgets/HistoryChangedNote.h"
#include "widgets/WindowKeys.h"
#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pbz {

namespace {

// The search thread touches no widget; the window looks at its counter at this interval, so the
// status can lag by about a tenth of a second.
constexpr int ProgressIntervalMs = 100;

// The whole numbers of a text, separated by blanks, commas or semicolons; none when a
// part is not a whole number (it is named in *bad).
std::optional<QVector<int>> numbersIn(const QString &text, QString *bad)
{
    // Static, so the pattern is compiled once and not on each call. A run of separators counts as
    // one: "3, 7;11" gives 3, 7 and 11.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QVector<int> numbers;
    // Skipping empty parts lets leading or trailing separators pass and makes a blank text an
    // empty list, which is a valid answer and differs from nullopt.
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        // Fails on "7.5", on letters and on values too large for an int. A negative number such as
        // -3 passes: ranges are not judged here but later, by wheelRequestError.
        const int n = part.toInt(&ok);
        if (!ok) {
            *bad = part;
            // Numbers already read are dropped; the caller gets the first offending part and no
            // partial list.
            return std::nullopt;
        }
        numbers << n;
    }
    return numbers;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text = QString(), bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Qt turns this on by itself only for buttons inside a QDialog; this window is a plain
    // QWidget.
    button->setAutoDefault(true);
    return button;
}

QSpinBox *makeSpin(QWidget *parent, const char *name, int low, int high, int value, const QString &accessible)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The range must come before the value: a new QSpinBox spans 0 to 99 and setValue clamps to
    // the range in force, so a start value of 120 would become 99.
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setAccessibleName(accessible);
    return spin;
}

} // namespace

// Creates the widgets, lays them out and connects them, but shows nothing; load does that. The
// signals are connected at the end, so setting start values above triggers no slot of this window.
WheelWindow::WheelWindow(const Services &services, const DrawingStore &store, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint)
    , m_services(services)
    , m_store(store)
{
    setObjectName(QStringLiteral("WheelWindow"));
    // Closing destroys the object, so it has to be created with new, and a pointer kept elsewhere
    // is dangling after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    // Set before the first m_tw(...) below, since the sizes are converted with this window's own
    // dpi.
    m_tw = Twips{static_cast<double>(logicalDpiX())};

    auto *intro = makeLabel(this, "Intro",
                            QStringLiteral("Choose 6 to 30 white numbers of the current game and a guarantee \"T if "
                                           "M\": if M of the white numbers drawn are among yours, at least one ticket "
                                           "holds T of them. The wheel shown is the smallest found in the time given, "
                                           "and every combination of M of your numbers is checked before it is shown."),
                            true);
    m_numbers = new QLineEdit(this);
    m_numbers->setObjectName(QStringLiteral("Numbers"));
    m_numbers->setPlaceholderText(QStringLiteral("3 7 11 19 23 29 31 37 41 43 47 53"));
    m_numbers->setAccessibleName(QStringLiteral("White numbers"));
    // T and M are separate boxes and neither limits the other, so "4 if 3" can be entered;
    // readRequest passes the pair on to wheelRequestError as it stands.
    m_match = makeSpin(this, "Match", 1, TicketWhites, 3, QStringLiteral("Guarantee: numbers matched"));
    m_drawn = makeSpin(this, "Drawn", 1, TicketWhites, 3, QStringLiteral("Guarantee: numbers drawn among yours"));
    m_powerBalls = new QLineEdit(this);
    m_powerBalls->setObjectName(QStringLiteral("PowerBalls"));
    m_powerBalls->setPlaceholderText(QStringLiteral("none, one, or several: 7, 12"));
    m_powerBalls->setAccessibleName(QStringLiteral("Powerballs"));
    m_keys = new QLineEdit(this);
    m_keys->setObjectName(QStringLiteral("Keys"));
    m_keys->setPlaceholderText(QStringLiteral("none, or numbers on every ticket: 7"));
    m_keys->setAccessibleName(QStringLiteral("Key numbers"));
    m_timeLimit = makeSpin(this, "TimeLimit", 1, 600, DefaultWheelSeconds, QStringLiteral("Time limit in seconds"));
    m_timeLimit->setSuffix(QStringLiteral(" s"));
    m_timeLimit->setMaximumWidth(m_tw(1800));

    auto *guarantee = new QHBoxLayout;
    guarantee->addWidget(m_match);
    guarantee->addWidget(makeLabel(this, "IfLabel", QStringLiteral("if")));
    guarantee->addWidget(m_drawn);
    guarantee->addStretch(1);
    m_powerPlay = new QCheckBox(QStringLiteral("Power Pla&y"), this);
    m_powerPlay->setObjectName(QStringLiteral("PowerPlay"));
    m_doublePlay = new QCheckBox(QStringLiteral("&Double Play"), this);
    m_doublePlay->setObjectName(QStringLiteral("DoublePlay"));
    auto *addOns = new QHBoxLayout;
    addOns->addWidget(m_powerPlay);
    addOns->addWidget(m_doublePlay);
    addOns->addWidget(makeLabel(this, "AddOnNote", QStringLiteral("$1 more a ticket each")));
    addOns->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&White numbers:"), m_numbers);
    form->addRow(QStringLiteral("&Guarantee:"), guarantee);
    form->addRow(QStringLiteral("&Powerballs:"), m_powerBalls);
    form->addRow(QStringLiteral("&Key numbers:"), m_keys);
    form->addRow(QStringLiteral("&Time limit:"), m_timeLimit);
    form->addRow(QStringLiteral("Add-ons:"), addOns);
    // QFormLayout gives a row label its buddy when the field is a widget, but this field is a
    // layout. Without the buddy set by hand, Alt+G would lead nowhere.
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(guarantee)))
        label->setBuddy(m_match);

    m_build = makeButton(this, "Build", QStringLiteral("&Build"));
    m_build->setDefault(true);
    setUpProgramWindow(this, QStringLiteral("Wheel"), m_build);
    m_cancel = makeButton(this, "Cancel", QStringLiteral("Ca&ncel"));
    m_cancel->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    // An idle bar needs a real range: QProgressBar shows a moving busy indicator when minimum and
    // maximum are both 0.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Wheel search progress"));
    m_status = makeLabel(this, "Status", QString(), true);
    m_result = makeLabel(this, "Result", QString(), true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_honesty = makeLabel(this, "Honesty", wheelHonestySentence(), true);
    QFont bold = m_honesty->font();
    bold.setBold(true);
    m_honesty->setFont(bold);

    m_tickets = new QTreeWidget(this);
    m_tickets->setObjectName(QStringLiteral("Tickets"));
    m_tickets->setAccessibleName(QStringLiteral("Tickets"));
    m_tickets->setRootIsDecorated(false);
    m_tickets->setUniformRowHeights(true);
    m_tickets->setAllColumnsShowFocus(true);
    m_tickets->setFont(designFont("MS Sans Serif", 8.25));
    m_tickets->setHeaderLabels(
        {QStringLiteral("Ticket"), QStringLiteral("White numbers"), QStringLiteral("Powerball")});
    // The white numbers take the spare width instead of the last column; showWheel fits the two
    // outer columns to their contents.
    m_tickets->header()->setStretchLastSection(false);
    m_tickets->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The list holds the room the sentences of a result (about eleven lines) and the band take until they are shown,
    // so that the window does not grow when they are.
    m_listRoom = m_tw(2400) + 11 * m_result->fontMetrics().lineSpacing();
    m_tickets->setMinimumHeight(m_listRoom);

    m_checkTickets = makeButton(this, "CheckTickets", QStringLiteral("C&heck Tickets..."));
    m_print = makeButton(this, "Print", QStringLiteral("P&rint..."));
    m_exportCsv = makeButton(this, "ExportCsv", QStringLiteral("E&xport CSV..."));
    m_addToPicks = makeButton(this, "AddToPicks", QStringLiteral("&Add to My Picks"));
    m_close = makeButton(this, "Close", QStringLiteral("C&lose"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_build);
    controls->addWidget(m_cancel);
    controls->addWidget(m_progress, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_checkTickets);
    bottom->addStretch(1);
    bottom->addWidget(m_print);
    bottom->addWidget(m_exportCsv);
    bottom->addWidget(m_addToPicks);
    bottom->addWidget(m_close);
    m_changed = new HistoryChangedNote(QStringLiteral("Build a&gain"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_changed);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addLayout(controls);
    layout->addWidget(m_status);
    layout->addWidget(m_result);
    layout->addWidget(m_honesty);
    layout->addWidget(m_tickets, 1);
    layout->addLayout(bottom);
    intro->setMinimumWidth(m_tw(8400));

    m_work = new BackgroundWork(this);
    connect(m_work, &BackgroundWork::finished, this, &WheelWindow::buildFinished);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(ProgressIntervalMs);
    connect(m_progressTimer, &QTimer::timeout, this, &WheelWindow::showProgress);
    // The cost follows the add-ons at once, without building again.
    for (QCheckBox *box : {m_powerPlay, m_doublePlay})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Before the first wheel there is nothing to price, and showWheel would replace the
            // opening hint with a sentence about an empty wheel.
            if (!m_wheel.tickets.isEmpty())
                showWheel();
        });
    connect(m_build, &QPushButton::clicked, this, &WheelWindow::build);
    connect(m_changed, &HistoryChangedNote::redoRequested, this, &WheelWindow::build);
    m_follower = new HistoryFollower(m_store, this);
    connect(m_follower, &HistoryFollower::historyChanged, this, &WheelWindow::historyChanged);
    connect(m_cancel, &QPushButton::clicked, this, &WheelWindow::cancel);
    connect(m_checkTickets, &QPushButton::clicked, this, &WheelWindow::checkTickets);
    connect(m_print, &QPushButton::clicked, this, &WheelWindow::print);
    connect(m_exportCsv, &QPushButton::clicked, this, &WheelWindow::exportCsv);
    connect(m_addToPicks, &QPushButton::clicked, this, &WheelWindow::addToPicks);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Sets the opening state through the same path as later changes: with no wheel yet, Cancel,
    // Print, Export and Add to My Picks start disabled. It touches widgets made all through the
    // constructor, so it has to stay after them.
    setBusy(false);
}

WheelWindow::~WheelWindow()
{
    // Done here, while the members and child widgets still exist; they are destroyed after this
    // body returns.
    m_work->stop();
}

void WheelWindow::load()
{
    // The text is set before adjustSize so that its height is counted in the natural size.
    m_status->setText(QStringLiteral("Type your numbers, choose the guarantee and press Build."));
    adjustSize();
    // Room to spare for the band that says the history changed, so that it does not grow the window either.
    QSize wanted = size().expandedTo(QSize(m_tw(9000), m_tw(8400)));
    // height() is still the natural height from adjustSize. With a natural height of 700, a floor
    // of 560 and a band of 40, the window gets 740; with a natural height of 500 the floor of 560
    // already covers 540 and stays.
    wanted.setHeight(std::max(wanted.height(), height() + m_changed->sizeHint().height()));
    if (const QScreen *screen = this->screen())
        wanted = wanted.boundedTo(screen->availableSize());
    // Centring uses the size of the window, so the resize has to come first.
    resize(wanted);
    centreOnScreen(this);
    show();
    activateWindow();
    m_numbers->setFocus();
}

// Reads the three text boxes first, so a typing mistake is reported without reading the store.
// Each way out with nullopt has already told the user why, so build just returns. On the way it
// records the game and the history the request rests on, for historyChanged and addToPicks.
std::optional<WheelRequest> WheelWindow::readRequest()
{
    WheelRequest request;
    QString bad;
    const auto numbers = numbersIn(m_numbers->text(), &bad);
    if (!numbers) {
        tell(
            QStringLiteral("\"%1\" is not a white number: type whole numbers separated by blanks or commas.").arg(bad));
        m_numbers->setFocus();
        return std::nullopt;
    }
    const auto powerBalls = numbersIn(m_powerBalls->text(), &bad);
    if (!powerBalls) {
        tell(QStringLiteral("\"%1\" is not a Powerball: type none, one, or several separated by commas.").arg(bad));
        m_powerBalls->setFocus();
        return std::nullopt;
    }
    const auto keys = numbersIn(m_keys->text(), &bad);
    if (!keys) {
        tell(QStringLiteral("\"%1\" is not a key number: type none, or white numbers of yours separated by commas.")
                 .arg(bad));
        m_keys->setFocus();
        return std::nullopt;
    }
    request.numbers = *numbers;
    request.powerBalls = *powerBalls;
    request.keys = *keys;
    // T first, then M: "3 if 4" is {3, 4}.
    request.guarantee = {m_match->value(), m_drawn->value()};
    // The box stops at 600 s, so the product is at most 600,000 and fits an int; build also uses
    // it as the maximum of the progress bar.
    request.timeLimitMs = m_timeLimit->value() * 1000;
    request.threads = std::max(1, QThread::idealThreadCount());

    // The current game: the rules of the latest stored drawing.
    QString error;
    const std::optional<DrawingHistory> history = DrawingHistory::read(m_store, &error);
    if (!history) {
        // Trouble with the store gets the warning icon; input the user can correct is told without
        // one.
        tell(error, MessageBoxes::Icon::Warning);
        return std::nullopt;
    }
    // The rules come from the store at each build rather than from a constant, so a wheel built
    // after a rule change uses the new range.
    m_game = history->currentGame();
    request.whiteMax = m_game.whiteMax;
    m_follower->setComputedOn(*history);
    // An empty text means no fault. Otherwise it is a clause without capital or full stop, so "too
    // few numbers" would be shown as "Too few numbers."; being non-empty, it has a first character
    // to raise.
    if (const QString fault = wheelRequestError(request, m_game); !fault.isEmpty()) {
        QString sentence = fault;
        sentence[0] = sentence[0].toUpper();
        tell(sentence + u'.');
        return std::nullopt;
    }
    return request;
}

// Reached from the Build button and from the band's button, and returns as soon as the search is
// started; the result comes later through buildFinished.
void WheelWindow::build()
{
    // A second start would replace m_run, which showProgress and buildFinished read, while the
    // first job went on writing to its own Run.
    if (isRunning())
        return;
    const std::optional<WheelRequest> request = readRequest();
    if (!request)
        return;
    // A fresh Run for each search, so the counter starts at 0 and nothing of an earlier search
    // shows through.
    m_run = std::make_shared<Run>();
    m_run->startedMs = m_services.clock->monotonicMs();
    m_run->timeLimitMs = request->timeLimitMs;
    // wheelBounds is told only how many numbers there are and the guarantee, not that some must be
    // on every ticket. With keys its figure would not be a fair comparison, so bestKnown stays 0
    // and showProgress leaves it out.
    if (request->keys.isEmpty())
        m_run->bestKnown = wheelBounds(static_cast<int>(request->numbers.size()), request->guarantee).bestKnown;
    // A local copy for the lambda to capture: naming m_run inside it would capture the window
    // itself, and the job must not depend on the window.
    std::shared_ptr<Run> run = m_run;
    m_work->start([run, wanted = *request](const WorkControl &control) {
        // Runs on the job's thread. The counter is atomic because showProgress reads it meanwhile;
        // build is a plain member, so the window must leave it alone until buildFinished.
        run->build = buildWheel(wanted, control.cancelFlag(), [run](int tickets) { run->smallest = tickets; });
    });
    setBusy(true);
    // Comes after setBusy(true), which enables Cancel: a disabled widget cannot take the focus.
    m_cancel->setFocus();
    // The bar measures time used, not tickets found: with a limit of 60 s it runs to 60000 and
    // stands at a quarter after 15 s.
    m_progress->setRange(0, request->timeLimitMs);
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Searching..."));
    m_progressTimer->start();
}

// Only asks the search to stop and does not wait. The job still ends through buildFinished, which
// stops the timer and frees the controls.
void WheelWindow::cancel()
{
    if (!isRunning())
        return;
    m_work->cancel();
    m_cancel->setEnabled(false);
    m_status->setText(QStringLiteral("Cancelling..."));
}

void WheelWindow::showProgress()
{
    // The timer keeps ticking after a cancel; without the second test the next tick would
    // overwrite "Cancelling...". m_run is null once buildFinished has taken it.
    if (!m_run || m_work->cancelRequested())
        return;
    const qint64 elapsed = m_services.clock->monotonicMs() - m_run->startedMs;
    // Capped because QProgressBar ignores values beyond its maximum: with a limit of 60000, an
    // elapsed 60100 is shown as 60000. The comparison is made in 64 bits, before the cast to int.
    m_progress->setValue(static_cast<int>(std::min<qint64>(elapsed, m_run->timeLimitMs)));
    // Read once, so that the test and the text below use the same number even if the search
    // improves in between.
    const int smallest = m_run->smallest;
    const QString best = m_run->bestKnown > 0 ? QStringLiteral(" (best known: %1)").arg(m_run->bestKnown) : QString();
    m_status->setText(smallest > 0 ? QStringLiteral("Searching: %1 tickets so far%2...").arg(smallest).arg(best)
                                   : QStringLiteral("Searching..."));
}

// The flag is ignored because the status in the build says more: a cancelled search may or may not
// have left a wheel worth showing.
void WheelWindow::buildFinished(bool)
{
    m_progressTimer->stop();
    // Takes the Run out of the member, which leaves m_run null and so marks the search as over for
    // showProgress.
    const std::shared_ptr<Run> run = std::move(m_run);
    m_progress->setRange(0, 1);
    // Worked out before the switch, which moves the tickets away.
    const bool haveWheel = run->build.status != WheelStatus::Failed && !run->build.wheel.tickets.isEmpty();
    m_progress->setValue(haveWheel ? 1 : 0);
    m_build->setFocus();

    switch (run->build.status) {
    case WheelStatus::Built:
        m_wheel = std::move(run->build.wheel);
        m_changed->hide();
        // Loaded before showWheel, which needs it for the cost sentence. It is kept, so ticking an
        // add-on later prices the wheel without loading the table again.
        m_ticketPrice = PrizeTable::load().ticketPrice;
        showWheel();
        break;
    case WheelStatus::Cancelled:
        if (haveWheel) {
            m_wheel = std::move(run->build.wheel);
            m_changed->hide();
            m_ticketPrice = PrizeTable::load().ticketPrice;
            showWheel();
        } else {
            // m_wheel has not been touched here, so the list still shows the earlier wheel, if
            // there is one, and the text says which case it is.
            m_status->setText(m_wheel.tickets.isEmpty()
                                  ? QStringLiteral("Cancelled before the first wheel was whole; no wheel is shown.")
                                  : QStringLiteral("Cancelled before the first wheel was whole; the wheel shown is "
                                                   "the last one built."));
        }
        break;
    case WheelStatus::Failed:
        m_status->setText(QStringLiteral("No wheel was built."));
        tell(run->build.error, MessageBoxes::Icon::Warning);
        break;
    }
    // After the switch, because setBusy looks at m_wheel to decide about Print, Export and Add to
    // My Picks. The signal comes last, so that a listener finds the new wheel and the controls
    // already settled.
    setBusy(false);
    emit buildEnded();
}

// Leaves m_wheel and its list as they are; the band only offers to build again, and the next build
// that yields tickets hides it.
void WheelWindow::historyChanged()
{
    // A wheel rests on the current game alone: only new rules make it an older one.
    if (!m_wheel.tickets.isEmpty() && m_follower->computedIsOld() && !(m_follower->latest().currentGame() == m_game)) {
        m_changed->showChange(m_follower->newDrawingsSinceComputed());
        // The band has just appeared above the list, so the list must give up that height.
        fitList();
    }
}

// Made anew at each call from the boxes as they stand, so the window and the printout agree with
// the current ticks.
WheelPrice WheelWindow::price() const
{
    return WheelPrice(m_ticketPrice, m_powerPlay->isChecked(), m_doublePlay->isChecked());
}

// Draws everything from m_wheel and the add-on boxes, so it can be called again at will: once per
// new wheel, and again on each tick of an add-on.
void WheelWindow::showWheel()
{
    const Wheel &w = m_wheel;
    // The wheel itself remembers that it was cut short, so redrawing it after an add-on is ticked
    // repeats the right sentence.
    if (w.cancelled)
        m_status->setText(
            QStringLiteral("Cancelled: the wheel shown is the smallest found by then, %1.").arg(checkedPhrase(w)));
    else
        m_status->setText(QStringLiteral("Wheel \"%1\" of %2 numbers, found in %3 seconds.")
                              .arg(guaranteeName(w.guarantee))
                              .arg(w.numbers.size())
                              .arg(QLocale().toString(w.searchSeconds, 'f', 1)));
    QStringList sentences = wheelSentences(w, price());
    // Relies on the honesty sentence being the last one wheelSentences returns, and on the list
    // not being empty. A sentence added after it there would be the one replaced here, and the
    // honesty line would appear twice.
    sentences.back() = costSentence(static_cast<int>(w.tickets.size()), price()); // the honesty line is below
    m_result->setText(sentences.join(u'\n'));
    // Deletes the old rows too: the tree owns each item from addTopLevelItem on.
    m_tickets->clear();
    const bool withPowerBall = !w.powerBalls.isEmpty();
    for (qsizetype i = 0; i < w.tickets.size(); ++i) {
        // One-digit numbers take a figure space (as wide as a digit), so the columns line up.
        QStringList whites;
        for (const int n : w.tickets[i].whites)
            whites << (n < 10 ? QString(QChar(0x2007)) : QString()) + QString::number(n);
        auto *item = new QTreeWidgetItem({QString::number(i + 1), whites.join(QStringLiteral("  ")),
                                          withPowerBall ? QString::number(w.tickets[i].powerBall) : QString()});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        m_tickets->addTopLevelItem(item);
    }
    // Has to follow the loop, since the widths are measured from the rows present.
    m_tickets->resizeColumnToContents(0);
    m_tickets->resizeColumnToContents(2);
    fitList();
}

void WheelWindow::fitList()
{
    // The sentences and the band take their room from the list (down to a few rows).
    const int result = m_result->heightForWidth(m_result->width());
    // One status line is part of the normal layout and costs nothing; a status wrapped to two
    // lines counts as one extra line.
    int texts = result + m_status->heightForWidth(m_status->width()) - m_status->fontMetrics().lineSpacing();
    // isHidden tells whether the band itself was hidden, whereas isVisible would also be false
    // while the whole window is not on screen.
    if (!m_changed->isHidden())
        texts += m_changed->sizeHint().height() + layout()->spacing();
    // The floor for the list: its header, its frame and three lines of text.
    const int fewRows =
        m_tickets->header()->sizeHint().height() + 2 * m_tickets->frameWidth() + 3 * m_tickets->fontMetrics().height();
    // Holds the label at its full wrapped height, so that the layout cannot squeeze it and cut off
    // sentences.
    m_result->setMinimumHeight(result);
    // With a room of 350 and a floor of 80, texts of 200 leave the list 150; texts of 300 would
    // leave 50, so the floor of 80 applies.
    m_tickets->setMinimumHeight(std::max(fewRows, m_listRoom - std::max(0, texts)));
}

// The one place that switches the controls between searching and idle. Check Tickets and Close are
// not touched, so they stay usable during a search.
void WheelWindow::setBusy(bool busy)
{
    const bool haveWheel = !m_wheel.tickets.isEmpty();
    m_build->setEnabled(!busy);
    m_cancel->setEnabled(busy);
    // The add-ons are locked as well: ticking one calls showWheel, which would write over the
    // search status.
    for (QWidget *input : std::initializer_list<QWidget *>{m_numbers, m_match, m_drawn, m_powerBalls, m_keys,
                                                           m_timeLimit, m_powerPlay, m_doublePlay})
        input->setEnabled(!busy);
    m_print->setEnabled(!busy && haveWheel);
    m_exportCsv->setEnabled(!busy && haveWheel);
    m_addToPicks->setEnabled(!busy && haveWheel);
}

// Works on a file alone and leaves m_wheel as it is, so it needs no wheel and may run beside a
// search.
void WheelWindow::checkTickets()
{
    const QStringList files = m_services.files->openFiles(this, QStringLiteral("Check Tickets"),
                                                          QStringLiteral("Ticket files (*.txt *.csv);;All files (*)"));
    if (files.isEmpty())
        return;
    // The dialog returns a list; the first file is the one checked.
    const QString path = files.front();
    QByteArray contents;
    QString error;
    if (!readUserFile(path, MaxTicketFileBytes, &contents, &error)) {
        // Both values go in with one arg call. In two chained calls, a "%2" inside the path would
        // itself be replaced by the error text.
        tell(QStringLiteral("The tickets file %1 could not be read: %2.").arg(quotedPath(path), error),
             MessageBoxes::Icon::Warning);
        return;
    }
    const auto tickets = readTicketFile(contents, &error);
    // checkTicketSet runs only if the file could be read as tickets. Both steps report through the
    // same error text, so one message below serves for either.
    const auto check = tickets ? checkTicketSet(*tickets, &error) : std::nullopt;
    if (!check) {
        tell(QStringLiteral("The tickets file %1 cannot be checked: %2.").arg(quotedPath(path), error),
             MessageBoxes::Icon::Warning);
        return;
    }
    QStringList met;
    // A level with match 0 promises nothing and is left out: from {0, 1}, {1, 2} and {3, 4} the
    // last two are named.
    for (const GuaranteeLevel &level : check->levels)
        if (level.match > 0)
            met << guaranteeName({level.match, level.drawn});
    m_services.messages->tellWithDetails(this,
                                         QStringLiteral("The %1 tickets of %2 use %3 white numbers and meet %4.")
                                             .arg(check->tickets)
                                             .arg(QFileInfo(path).fileName())
                                             .arg(check->numbers.size())
                                             .arg(met.join(QStringLiteral(", "))),
                                         ticketSetText(*check));
    activateWindow();
}

void WheelWindow::print()
{
    // The button is disabled without a wheel, but print is public and can be called directly;
    // exportCsv and addToPicks check for the same reason.
    if (m_wheel.tickets.isEmpty())
        return;
    printFromWindow(m_services, this, wheelSummary(m_wheel, price()), QStringLiteral("Wheel"),
                    databaseFiles(m_store.path()));
}

void WheelWindow::exportCsv()
{
    if (m_wheel.tickets.isEmpty())
        return;
    const QString fileName = m_services.files->saveFile(this, QStringLiteral("Export CSV"), QStringLiteral("wheel.csv"),
                                                        QStringLiteral("CSV files (*.csv)"));
    // An empty name means the dialog was cancelled, which is no error and gets no message.
    if (fileName.isEmpty())
        return;
    // The file the dialog named, and never the database, its backup or a device.
    if (QString error; !saveUserFile(fileName, wheelCsv(m_wheel), databaseFiles(m_store.path()), &error)) {
        tell(error, MessageBoxes::Icon::Warning);
        return;
    }
    m_status->setText(
        QStringLiteral("Saved the %1 tickets as %2.").arg(m_wheel.tickets.size()).arg(quotedPath(fileName)));
}

void WheelWindow::addToPicks()
{
    if (m_wheel.tickets.isEmpty())
        return;
    // Without a Powerball choice the tickets have no meaningful powerBall value to keep, so the
    // focus goes to the box that must be filled before building again.
    if (m_wheel.powerBalls.isEmpty()) {
        tell(QStringLiteral("Choose a Powerball for the tickets and build the wheel again: My Picks scores each "
                            "ticket with its Powerball."));
        m_powerBalls->setFocus();
        return;
    }
    QVector<std::pair<std::array<int, 5>, int>> picks;
    for (const WheelTicket &t : m_wheel.tickets)
        picks.push_back({t.whites, t.powerBall});
    QString error, refusal;
    // Two kinds of failure come back: a refusal, told plainly, and an error, told with the warning
    // icon. The refusal is looked at first, so if both texts were filled it would be the one
    // shown.
    if (!PickStore(m_store).keepAll(PickKind::Wheel, picks, m_game, m_services.clock->now(), &error, &refusal)) {
        if (!refusal.isEmpty())
            tell(refusal);
        else
            tell(error, MessageBoxes::Icon::Warning);
        return;
    }
    m_status->setText(QStringLiteral("The %1 tickets are in My Picks; each is scored when its drawing is stored.")
                          .arg(m_wheel.tickets.size()));
    // Sent only after the picks were stored; the refused and failed paths have returned above.
    emit picksKept();
}

void WheelWindow::tell(const QString &text, MessageBoxes::Icon icon)
{
    tellOver(this, *m_services.messages, text, icon);
}

void WheelWindow::closeEvent(QCloseEvent *event)
{
    // Asks the search to stop without waiting, so it can wind down before the destructor, which
    // does wait, is reached.
    m_work->cancel();
    QWidget::closeEvent(event);
}

} // namespace pbz
