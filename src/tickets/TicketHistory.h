#pragma once

#include "store/Drawing.h"
#include "store/DrawingStore.h"
#include "store/RuleEras.h"

#include <QString>
#include <QVector>

namespace pbz {

// The drawings the ticket commands work on: those Load History counts (a valid date and
// every ball in the ranges of its date's era), oldest first, and the current game.
struct TicketHistory {
    QVector<Drawing> drawings;
    Game currentGame = DesignGame;
    int skipped = 0; // stored rows left out, as Load History leaves them out

    // The index of the first drawing of the current game: the start of the run of
    // latest drawings whose era has the current game's ranges (drawings.size() when empty).
    int currentGameStart() const;
};

// The index of the first drawing of `game` at the end of `drawings` (oldest first): the
// start of the run of latest drawings whose era has that game's ranges.
int currentGameStart(const QVector<Drawing> &drawings, const Game &game);

// A drawing counts when its date is valid and every ball lies in its date's era.
bool countsInHistory(const Drawing &drawing);

// The counted drawings of `drawings` (any order), sorted by date; equal dates keep their order.
TicketHistory ticketHistory(QVector<Drawing> drawings);

// Reads the store's drawings into a TicketHistory. False, with the store's error text,
// when the database cannot be read.
bool loadTicketHistory(const DrawingStore &store, TicketHistory *history, QString *error);

} // namespace pbz
