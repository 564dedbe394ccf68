#include "tickets/TicketHistory.h"

#include "stats/DateText.h"

#include <algorithm>

namespace pbz {

bool countsInHistory(const Drawing &drawing)
{
    if (!drawing.gameDate.isValid() || drawing.gameDate <= zeroDate())
        return false;
    const Game game = storedEraOf(drawing.gameDate).game;
    for (int w : drawing.whites)
        if (w < 1 || w > game.whiteMax)
            return false;
    return drawing.powerBall >= 1 && drawing.powerBall <= game.powerMax;
}

int currentGameStart(const QVector<Drawing> &drawings, const Game &game)
{
    int start = static_cast<int>(drawings.size());
    while (start > 0 && storedEraOf(drawings[start - 1].gameDate).game == game)
        --start;
    return start;
}

int TicketHistory::currentGameStart() const
{
    return pbz::currentGameStart(drawings, currentGame);
}

TicketHistory ticketHistory(QVector<Drawing> drawings)
{
    TicketHistory history;
    for (const Drawing &d : drawings) {
        if (countsInHistory(d))
            history.drawings.push_back(d);
        else
            ++history.skipped;
    }
    std::stable_sort(history.drawings.begin(), history.drawings.end(),
                     [](const Drawing &a, const Drawing &b) { return a.gameDate < b.gameDate; });
    history.currentGame = gameOf(history.drawings.isEmpty() ? QDate() : history.drawings.back().gameDate);
    return history;
}

bool loadTicketHistory(const DrawingStore &store, TicketHistory *history, QString *error)
{
    QVector<Drawing> drawings;
    int unreadable = 0;
    if (!store.readAll(&drawings, error, &unreadable))
        return false;
    *history = ticketHistory(std::move(drawings));
    history->skipped += unreadable;
    return true;
}

} // namespace pbz
