#include "tickets/ui/CheckTicketWindow.h"

#include "services/TextFormat.h"
#include "store/HistoryFollower.h"
#include "tickets/KeptPickText.h"
#include "tickets/Money.h"
#include "tickets/TicketCheck.h"
#include "widgets/ControlFactory.h"
#include "widgets/HistoryChangedNote.h"
#include "widgets/WindowKeys.h"
#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pbz {

namespace {

// The ball row: six circles 840 twips apart, with a margin around them.
constexpr int BallRowLeft = 120;
constexpr int BallRowTop = 60;
constexpr int BallRowWidth = BallRowLeft * 2 + 840 * 5 + 735;
constexpr int BallRowHeight = BallRowTop * 2 + 675;

} // namespace

CheckTicketWindow::CheckTicketWindow(const Services &services, const DrawingStore &store, QWidget *parent)
    : TicketWindow(services, store, "CheckTicketWindow", QStringLiteral("Check a Ticket"), parent)
{
    m_instructions = makeText("Instructions");

    auto *ballRow = new QWidget(this);
    ballRow->setObjectName(QStringLiteral("BallRow"));
    ballRow->setFixedSize(m_tw(BallRowWidth), m_tw(BallRowHeight));
    const BallBoxes balls = makeBallBoxes(ballRow, m_tw, BallRowLeft, BallRowTop, false);
    m_shapes = balls.shapes;
    m_boxes = balls.texts;
    for (QLineEdit *box : m_boxes)
        box->installEventFilter(this);

    auto *sinceLabel = makeText("SinceLabel", QStringLiteral("Played in every drawing since:"));
    m_since = new QDateEdit(this);
    m_since->setObjectName(QStringLiteral("SinceDate"));
    m_since->setCalendarPopup(true);
    m_since->setDisplayFormat(shortDateFormat());
    m_since->setAccessibleName(QStringLiteral("Played in every drawing since"));
    sinceLabel->setBuddy(m_since);
    m_powerPlay = new QCheckBox(QStringLiteral("&Power Play"), this);
    m_powerPlay->setObjectName(QStringLiteral("PowerPlay"));
    m_powerPlay->setToolTip(QStringLiteral("$1 more a drawing from 3/7/2001 on: every prize but the jackpot paid "
                                           "by the Power Play rule of the drawing's date (times its multiplier, or "
                                           "a fixed amount)"));
    m_doublePlay = new QCheckBox(QStringLiteral("&Double Play"), this);
    m_doublePlay->setObjectName(QStringLiteral("DoublePlay"));
    m_doublePlay->setToolTip(QStringLiteral("$1 more a drawing from 8/23/2021 on: the same numbers against the "
                                            "Double Play drawing, with its own prizes"));
    m_check = makeButton("Check", QStringLiteral("&Check"));
    m_check->setDefault(true);
    pressOnReturn(this, m_check);
    m_close = makeButton("Close", QStringLiteral("C&lose"));

    m_summary = makeText("Summary", QString(), true);
    m_wins = makeList("WinList",
                      {QStringLiteral("Date"), QStringLiteral("Drawn"), QStringLiteral("Tier"), QStringLiteral("Prize"),
                       QStringLiteral("With Power Play")},
                      {3, 4}, 1);
    m_wins->setColumnHidden(4, true);
    m_wins->setAccessibleName(QStringLiteral("Drawings where the ticket wins"));
    m_tiers = makeList("TierList", {QStringLiteral("Tier"), QStringLiteral("Wins"), QStringLiteral("Won")}, {1, 2}, 0);
    m_tiers->setAccessibleName(QStringLiteral("Wins per tier"));

    m_money = new QGroupBox(this);
    m_money->setObjectName(QStringLiteral("Money"));
    // Its room is kept from the start, so the first result does not make the window jump.
    QSizePolicy moneyPolicy = m_money->sizePolicy();
    moneyPolicy.setRetainSizeWhenHidden(true);
    m_money->setSizePolicy(moneyPolicy);
    auto *moneyGrid = new QGridLayout(m_money);
    static const char *const captions[6] = {"Tickets bought",  "Cost",         "Fixed prizes won",
                                            "Double Play won", "Jackpots won", "Net"};
    static const char *const names[6] = {"Tickets", "Cost", "FixedPrizes", "DoublePlayPrizes", "Jackpots", "Net"};
    for (int i = 0; i < 6; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), m_money);
        m_moneyCaptions[i] = caption;
        m_moneyValues[i] = new QLabel(m_money);
        m_moneyValues[i]->setObjectName(QString::fromLatin1(names[i]));
        m_moneyValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(m_moneyValues[i]);
        moneyGrid->addWidget(caption, i, 0);
        moneyGrid->addWidget(m_moneyValues[i], i, 1);
    }
    m_note = makeText("Note", QString(), true);

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(sinceLabel);
    entryRow->addWidget(m_since);
    entryRow->addSpacing(m_tw(240));
    entryRow->addWidget(m_powerPlay);
    entryRow->addWidget(m_doublePlay);
    entryRow->addStretch(1);
    entryRow->addWidget(m_check);

    auto *side = new QVBoxLayout;
    side->addWidget(m_tiers);
    side->addWidget(m_money);
    side->addStretch(1);

    auto *results = new QHBoxLayout;
    // The wins take the room the window gives; the tiers keep their width.
    results->addWidget(m_wins, 1);
    results->addLayout(side, 0);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_note, 1);
    bottom->addWidget(m_close, 0, Qt::AlignBottom);

    m_changed = new HistoryChangedNote(QStringLiteral("Check &again"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_changed);
    layout->addWidget(m_instructions);
    layout->addWidget(ballRow, 0, Qt::AlignHCenter);
    layout->addLayout(entryRow);
    layout->addWidget(m_summary);
    layout->addLayout(results, 1);
    layout->addLayout(bottom);

    preferSize(m_wins, QSize(m_tw(5400), m_tw(3600)));
    m_tiers->setMinimumWidth(m_tw(3000));
    m_money->hide();

    connect(m_check, &QPushButton::clicked, this, &CheckTicketWindow::check);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_changed, &HistoryChangedNote::redoRequested, this, &CheckTicketWindow::check);
    m_follower = new HistoryFollower(m_store, this);
    connect(m_follower, &HistoryFollower::historyChanged, this, &CheckTicketWindow::historyChanged);
}

CheckTicketWindow::Question CheckTicketWindow::question() const
{
    Question q;
    for (int k = 0; k < 6; ++k)
        q.texts[k] = m_boxes[k]->text();
    q.since = m_since->date();
    q.powerPlay = m_powerPlay->isChecked();
    q.doublePlay = m_doublePlay->isChecked();
    return q;
}

void CheckTicketWindow::historyChanged()
{
    if (!m_checked) {
        // No result shown: the boxes' ranges and the drawing count follow the history.
        m_history = m_follower->latest();
        showGame();
        m_summary->setText(
            QStringLiteral("The ticket is checked against %1 stored drawings.").arg(groupedCount(m_history.size())));
        return;
    }
    if (!m_follower->computedIsOld())
        return;
    const DrawingHistory &now = m_follower->latest();
    if (question() == *m_checked && !now.isEmpty() && checkTicketBoxes(m_checked->texts, now.currentGame()).passed())
        check();
    else
        m_changed->showChange(m_follower->newDrawingsSinceComputed());
}

bool CheckTicketWindow::readHistory()
{
    QString error;
    std::optional<DrawingHistory> history = DrawingHistory::read(m_store, &error);
    if (!history) {
        tell(error, MessageBoxes::Icon::Warning);
        return false;
    }
    m_history = std::move(*history);
    return true;
}

void CheckTicketWindow::showGame()
{
    const Game game = m_history.currentGame();
    m_instructions->setText(
        QStringLiteral("Type the five white numbers (1 to %1) and the Powerball (1 to %2) of your ticket:")
            .arg(game.whiteMax)
            .arg(game.powerMax));
    if (!m_history.isEmpty()) {
        const QDate first = m_history.first();
        const QDate last = m_history.last();
        const QDate chosen = m_since->date();
        m_since->setDateRange(first, last);
        if (chosen < first || chosen > last)
            m_since->setDate(first);
    }
}

int CheckTicketWindow::winsWidth() const
{
    // Room for every column the list shows. (The Drawn column stretches, so its width is
    // measured from its texts.)
    int drawn = m_wins->header()->sectionSizeHint(1);
    for (int i = 0; i < m_wins->topLevelItemCount(); ++i)
        drawn = std::max(drawn, m_wins->fontMetrics().horizontalAdvance(m_wins->topLevelItem(i)->text(1)) + m_tw(120));
    int width = 2 * m_wins->frameWidth() + m_wins->verticalScrollBar()->sizeHint().width() + drawn + m_tw(180);
    for (int c = 0; c < m_wins->columnCount(); ++c)
        if (c != 1 && !m_wins->isColumnHidden(c))
            width += m_wins->columnWidth(c);
    return width;
}

void CheckTicketWindow::reserveWinsWidth()
{
    // The window opens as wide as a result of the widest rows, with Power Play, needs, so
    // that the first result does not widen it.
    const bool hidden = m_wins->isColumnHidden(4);
    m_wins->setColumnHidden(4, false);
    addRow(m_wins, {shortDateText(QDate(2026, 12, 30)), numbersText({68, 68, 68, 68, 68}, 26),
                    QStringLiteral("Double Play ") + prizeTierName(PrizeTier::PowerOnly), dollarText(1000000),
                    dollarText(2000000)});
    fitColumns(m_wins);
    m_reservedWidth = std::max(winsWidth(), m_tw(5400));
    m_wins->clear();
    m_wins->setColumnHidden(4, hidden);
    fitColumns(m_wins);
    preferSize(m_wins, QSize(m_reservedWidth, m_tw(3600)));

    // The tiers' column as wide as the money box a result shows under it.
    m_money->setTitle(QStringLiteral("Played in every drawing since %1").arg(shortDateText(QDate(2026, 12, 30))));
    for (QLabel *value : m_moneyValues)
        value->setText(QStringLiteral("%1, not valued").arg(dollarText(-9999999)));
    m_tiers->setMinimumWidth(std::max(m_tw(3000), m_money->minimumSizeHint().width()));
    for (QLabel *value : m_moneyValues)
        value->clear();
}

bool CheckTicketWindow::load()
{
    if (!readHistory())
        return false;
    m_since->setDate(m_history.first());
    showGame();
    m_summary->setText(
        QStringLiteral("The ticket is checked against %1 stored drawings.").arg(groupedCount(m_history.size())));
    reserveWinsWidth();
    openFitted();
    show();
    activateWindow();
    m_boxes[0]->setFocus();
    return true;
}

void CheckTicketWindow::check()
{
    if (!readHistory())
        return;
    if (m_history.isEmpty()) {
        tell(QStringLiteral("The drawing database holds no drawings to check the ticket against."));
        return;
    }
    showGame();
    EntryTexts texts;
    for (int k = 0; k < 6; ++k)
        texts[k] = m_boxes[k]->text();
    const EntryCheck check = checkTicketBoxes(texts, m_history.currentGame());
    if (!check.passed()) {
        tell(check.message);
        if (check.box >= 0)
            m_boxes[check.box]->setFocus();
        return;
    }
    m_changed->hide();
    m_checked = question();
    m_follower->setComputedOn(m_history);
    const Drawing numbers = entryDrawing(QDate(), texts);
    const Ticket ticket{numbers.whites, numbers.powerBall};
    const PrizeTable prizes = PrizeTable::load();
    const TicketAddOns addOns{m_powerPlay->isChecked(), m_doublePlay->isChecked()};
    const TicketCheckResult r = checkTicket(m_history.drawings(), ticket, m_since->date(), prizes, addOns);

    // The main wins and the Double Play wins, by date.
    struct Row {
        QDate date;
        QStringList cells;
    };
    QVector<Row> rows;
    for (const TicketWin &w : r.wins) {
        const QString withPowerPlay = addOns.powerPlay ? powerPlayWinText(w) : QString();
        rows.push_back({w.drawing.gameDate,
                        {shortDateText(w.drawing.gameDate), numbersText(w.drawing.whites, w.drawing.powerBall),
                         prizeTierName(w.tier), winPrizeText(w), withPowerPlay}});
    }
    for (const TicketWin &w : r.doublePlayWins) {
        const DoublePlayNumbers &dp = *w.drawing.addOns.doublePlay;
        rows.push_back({w.drawing.gameDate,
                        {shortDateText(w.drawing.gameDate), numbersText(dp.whites, dp.powerBall),
                         QStringLiteral("Double Play ") + prizeTierName(w.tier), winPrizeText(w), QString()}});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });
    m_wins->clear();
    m_wins->setColumnHidden(4, !addOns.powerPlay);
    for (const Row &row : rows)
        addRow(m_wins, row.cells);
    fitColumns(m_wins);
    // A result wider than the room kept for one (see reserveWinsWidth) widens the window.
    preferSize(m_wins, QSize(std::max(winsWidth(), m_reservedWidth), m_tw(3600)));
    m_tiers->clear();
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        QString won = tier == PrizeTier::FivePlusPower ? QStringLiteral("jackpot") : dollarText(r.tierPrizes[i]);
        if (r.tierWinsNotKnown[i] > 0)
            won += QStringLiteral(" (%1 prize not known)").arg(r.tierWinsNotKnown[i]);
        addRow(m_tiers, {prizeTierName(tier), QString::number(r.tierWins[i]), won});
    }
    fitColumns(m_tiers);
    showAllRows(m_tiers);

    const QString sinceText = r.since.isValid() ? shortDateText(r.since) : QString();
    QString summary = r.played == 0
                          ? QStringLiteral("%1 was not played: no stored drawing since %2 has rules it fits.")
                                .arg(numbersText(ticket.whites, ticket.powerBall), sinceText)
                          : QStringLiteral("%1 wins a prize in %2 of the %3 drawings from %4 to %5.")
                                .arg(numbersText(ticket.whites, ticket.powerBall), groupedCount(r.prizeWins()),
                                     groupedCount(r.played), shortDateText(r.first), shortDateText(r.last));
    if (addOns.doublePlay && r.played > 0)
        summary +=
            QStringLiteral(" Double Play wins in %1 of the %2 Double Play drawings known.")
                .arg(groupedCount(r.doublePlayWins.size()), groupedCount(r.doublePlayPlayed - r.doublePlayNotKnown));
    m_summary->setText(summary);
    m_money->setTitle(QStringLiteral("Played in every drawing since %1").arg(sinceText));
    m_moneyValues[0]->setText(groupedCount(r.played));
    m_moneyValues[1]->setText(dollarText(r.cost));
    m_moneyValues[2]->setText(
        addOns.powerPlay
            ? QStringLiteral("%1 (Power Play: %2)").arg(dollarText(r.fixedPrizes), dollarText(r.powerPlayExtra))
            : dollarText(r.fixedPrizes));
    m_moneyValues[3]->setText(dollarText(r.doublePlayPrizes));
    m_moneyValues[3]->setVisible(addOns.doublePlay);
    m_moneyCaptions[3]->setVisible(addOns.doublePlay);
    m_moneyValues[4]->setText(QStringLiteral("%1, not valued").arg(r.jackpots));
    m_moneyValues[5]->setText(dollarText(r.net));
    m_money->show();
    QString note = QStringLiteral("Every drawing at the prize and price of each drawing's date");
    if (!r.prices.isEmpty())
        note += QStringLiteral(" (%1)").arg(ticketPricesText(r.prices, QLocale()));
    note += u'.';
    if (const PrizeEra *today = currentPrizeEra())
        note += QStringLiteral(" Your prize table prices the drawings from %1 on.").arg(shortDateText(today->first));
    if (addOns.powerPlay || addOns.doublePlay)
        note += QStringLiteral(" Each add-on costs %1 more a drawing from its first drawing on.")
                    .arg(dollarText(AddOnPrice));
    if (const QString notKnown = prizesNotKnownText(r, QLocale()); !notKnown.isEmpty())
        note += u' ' + notKnown;
    if (addOns.powerPlay && r.powerPlayNotKnown > 0)
        note += QStringLiteral(" Power Play not known: %1 drawings have no multiplier stored; their prizes are counted "
                               "without it.")
                    .arg(groupedCount(r.powerPlayNotKnown));
    if (addOns.doublePlay && r.doublePlayNotKnown > 0)
        note += QStringLiteral(" Double Play not known: %1 drawings have no Double Play drawing stored; their cost "
                               "is counted, what they won is not.")
                    .arg(groupedCount(r.doublePlayNotKnown));
    if (r.unplayable > 0)
        note += QStringLiteral(" %1 drawings under earlier rules, whose ranges these numbers do not fit, were not "
                               "played.")
                    .arg(groupedCount(r.unplayable));
    m_note->setText(note);
    growToFit();
}

bool CheckTicketWindow::eventFilter(QObject *watched, QEvent *event)
{
    const auto at = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (at != m_boxes.end()) {
        QLineEdit *box = *at;
        // The "?" each box starts with goes as soon as the box is entered.
        if (event->type() == QEvent::FocusIn && box->text() == QLatin1String("?"))
            box->clear();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on to the next box; in the Powerball box it checks the ticket.
                if (at + 1 != m_boxes.end())
                    (*(at + 1))->setFocus();
                else
                    m_check->click();
                return true;
            }
        }
    }
    return TicketWindow::eventFilter(watched, event);
}

} // namespace pbz
