#pragma once

#include "store/Drawing.h"

#include <QVector>

namespace SQLite {
class Database;
}

namespace pbz {

// The drawing histories that ship with the program.
enum class BundledHistory {
    Whole,    // every drawing from 1997-11-01 to 2026-08-05, every rule era since 1997
    Designed, // the 817 drawings of 1997-11-01 to 2005-08-27, the game the program was designed for
};

// The drawings of a bundled history, oldest first, with the add-ons (Power Play
// multiplier, Double Play drawing) that the published files carry for them.
QVector<Drawing> bundledDrawings(BundledHistory history);

// The add-ons the published files carry for a drawing of the bundled history with the
// same date and numbers (white balls in any order); none for any other drawing.
DrawingAddOns publishedAddOns(const Drawing &drawing);
// Fills what the drawing's add-ons lack from publishedAddOns; what it knows stays.
void fillPublishedAddOns(Drawing &drawing);

// What `addOns` say against those the program shows for `stored` (the stored ones where
// they meet their rules, filled in from publishedAddOns) wherever both know a value, each with where the shown one
// comes from: "the Power Play multiplier 3x, not 2x stored for that date", "... not 2x published for that date", joined
// by " and "; empty when they agree. For a drawing the database does not hold, give it without add-ons: the published
// ones alone are compared.
QString shownAddOnsDisagreement(const DrawingAddOns &addOns, const Drawing &stored);

// Gives the stored drawings that equal a bundled one (the same date, white balls in any
// order and Powerball) the published add-ons they lack, on an open connection inside the
// caller's write transaction, creating the add-ons table when it is missing. Throws on a
// failing statement.
void addBundledAddOns(SQLite::Database &db);

// The drawing history of the game the program was designed for (1997 to 2005).
QVector<Drawing> bundledHistory();

} // namespace pbz
