/*
 * Turns stored rows into a date-ordered list of drawings that later lookups and tallies work on.
 * The static builders all end in fromRows, which sorts each row into the counted or the left-out
 * list and then calls finish. finish orders the drawings, pairs each with its era and finds where
 * the current game starts. The date searches and index ranges depend on that order, so finish has
 * to run after the last drawing is added.
 */
#include "store/DrawingHistory.h"

#include "store/BundledHistory.h"

#include <QStringList>
#include <algorithm>

namespace pbz {

namespace {

// An invalid date stays unset in the row, so leftOutReason reports it as missing. Balls 0 to 4 are
// the whites and ball 5 is the Powerball.
StoredRow rowOf(const Drawing &d)
{
    StoredRow row;
    if (d.gameDate.isValid())
        row.gameDate = d.gameDate;
    for (int k = 0; k < 6; ++k)
        row.balls[k] = k < 5 ? d.whites[k] : d.powerBall;
    row.addOns = d.addOns;
    return row;
}

// Why a row does not count, or empty when it does.
QString leftOutReason(const StoredRow &row, const std::optional<Drawing> &drawing)
{
    // The order of the tests matters: each of the first two returns before a later line
    // dereferences the optional it checks.
    if (!row.gameDate)
        return QStringLiteral("the date is empty or not a date");
    if (!drawing)
        return QStringLiteral("a ball number is empty or not a whole number");
    if (*row.gameDate <= zeroDate())
        return QStringLiteral("the date is not a drawing date");
    return ballsProblem(drawing->whites, drawing->powerBall, storedEraOf(drawing->gameDate).game);
}

void add(BallTally &tally, const QDate &date)
{
    ++tally.count;
    // Comparing dates instead of taking the newest call keeps lastDrawn right whatever order the
    // drawings are added in.
    if (!tally.lastDrawn.isValid() || date > tally.lastDrawn)
        tally.lastDrawn = date;
}

} // namespace

QString LeftOutRow::description() const
{
    QStringList values;
    for (const auto &v : row.balls)
        values << (v ? QString::number(*v) : QStringLiteral("(empty)"));
    const QString date = row.gameDate ? QStringLiteral("%1/%2/%3")
                                            .arg(row.gameDate->month())
                                            .arg(row.gameDate->day())
                                            .arg(row.gameDate->year(), 4, 10, QLatin1Char('0'))
                                      : QStringLiteral("(no valid date)");
    return QStringLiteral("%1: %2").arg(date, values.join(QLatin1Char('-')));
}

DrawingHistory DrawingHistory::fromRows(const QVector<StoredRow> &rows)
{
    DrawingHistory h;
    h.m_drawings.reserve(rows.size());
    for (const StoredRow &row : rows) {
        std::optional<Drawing> drawing = drawingOf(row);
        if (drawing && fitsEra(*drawing)) {
            // Add-ons that break their rules are not known; the drawing itself counts.
            const QString why = row.powerPlayText.isEmpty() ? addOnsProblem(*drawing)
                                                            : multiplierProblem(row.powerPlayText, drawing->gameDate);
            if (!why.isEmpty()) {
                // The untouched row is saved with its reason before the add-ons are cleared.
                // Clearing them first also lets fillPublishedAddOns below supply published values
                // in place of the rejected ones.
                h.m_addOnsLeftOut.push_back({row, why});
                drawing->addOns = {};
            }
            // What the published files hold fills what the database does not know (a
            // database made before the add-ons were kept).
            fillPublishedAddOns(*drawing);
            h.m_drawings.push_back(*drawing);
        } else
            h.m_leftOut.push_back({row, leftOutReason(row, drawing)});
    }
    h.finish();
    return h;
}

DrawingHistory DrawingHistory::fromDrawings(const QVector<Drawing> &drawings)
{
    QVector<StoredRow> rows;
    rows.reserve(drawings.size());
    for (const Drawing &d : drawings)
        rows.push_back(rowOf(d));
    return fromRows(rows);
}

std::optional<DrawingHistory> DrawingHistory::read(const DrawingStore &store, QString *error)
{
    QVector<StoredRow> rows;
    if (!store.ScanDrawings([&](const StoredRow &row) { rows.push_back(row); }, error))
        return std::nullopt;
    return fromRows(rows);
}

DrawingHistory DrawingHistory::read(SQLite::Database &db)
{
    return fromRows(readStoredRows(db));
}

void DrawingHistory::finish()
{
    // The sort must be stable: drawings of one date keep their stored order, and drawingOn returns
    // the first of them.
    std::stable_sort(m_drawings.begin(), m_drawings.end(),
                     [](const Drawing &a, const Drawing &b) { return a.gameDate < b.gameDate; });
    m_eras.clear();
    m_eras.reserve(m_drawings.size());
    // Runs after the sort so that m_eras[i] belongs to m_drawings[i]. Only the era's address is
    // kept.
    for (const Drawing &d : m_drawings)
        m_eras.push_back(&storedEraOf(d.gameDate));
    m_currentGame = m_drawings.isEmpty() ? DesignGame : m_eras.back()->game;
    // Walks back from the end while the game is the same. With games A, A, B, B, B it goes from 5
    // down to 2. Games are compared, not eras, so neighbouring eras with an equal game form one
    // run.
    m_currentGameStart = size();
    while (m_currentGameStart > 0 && m_eras[m_currentGameStart - 1]->game == m_currentGame)
        --m_currentGameStart;
}

QDate DrawingHistory::first() const
{
    return m_drawings.isEmpty() ? QDate() : m_drawings.front().gameDate;
}

QDate DrawingHistory::last() const
{
    return m_drawings.isEmpty() ? QDate() : m_drawings.back().gameDate;
}

const Drawing *DrawingHistory::drawingOn(const QDate &date) const
{
    // A binary search that finds the earliest entry not before the date, which may be a later day,
    // hence the equality test.
    const auto it = std::lower_bound(m_drawings.begin(), m_drawings.end(), date,
                                     [](const Drawing &d, const QDate &day) { return d.gameDate < day; });
    return it != m_drawings.end() && it->gameDate == date ? &*it : nullptr;
}

// Adds to what the tallies already hold, so several spans can be combined. The range needs 0 <=
// from and to <= size(); from >= to adds nothing. Ball numbers index the arrays directly.
void DrawingHistory::addTallies(int from, int to, SpanTallies &tallies) const
{
    for (int i = from; i < to; ++i) {
        const Drawing &d = m_drawings[i];
        for (int w : d.whites)
            add(tallies.white[w], d.gameDate);
        add(tallies.power[d.powerBall], d.gameDate);
    }
}

SpanTallies DrawingHistory::tallies(int from, int to) const
{
    SpanTallies tallies;
    addTallies(from, to, tallies);
    return tallies;
}

QStringList DrawingHistory::leftOutWarnings() const
{
    QStringList warnings;
    if (!m_leftOut.isEmpty())
        warnings << QStringLiteral("warning: ") + rowsLeftOutText(skipped());
    for (const LeftOutRow &row : m_addOnsLeftOut)
        warnings << QStringLiteral("warning: the add-ons stored for %1 are not counted: %2")
                        .arg(row.row.gameDate->toString(Qt::ISODate), row.reason);
    return warnings;
}

// The pointer leads into this history's own list, so it must not outlive the history.
const DrawingAddOns *DrawingHistory::addOnsOn(const QDate &date) const
{
    const Drawing *d = drawingOn(date);
    return d && !d->addOns.isEmpty() ? &d->addOns : nullptr;
}

} // namespace pbz
