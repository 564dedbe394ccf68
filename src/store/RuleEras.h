#pragma once

#include "store/Drawing.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <array>

namespace pbz {

// The ranges of one matrix of the game: five different white balls from 1 to whiteMax
// and a Powerball from 1 to powerMax.
struct Game {
    int whiteMax = 0;
    int powerMax = 0;

    friend constexpr bool operator==(const Game &, const Game &) = default;
};

// The rules of the game from one first drawing on, until the next era's first drawing.
struct RuleEra {
    int year = 0;
    int month = 0;
    int day = 0;
    Game game;
    bool mondays = false; // drawn on Mondays too, besides Wednesdays and Saturdays

    QDate firstDrawing() const { return QDate(year, month, day); }
    bool isDrawingDay(const QDate &date) const;
    // The drawing days as the refusal messages name them: "a Wednesday or a Saturday",
    // or "a Monday, Wednesday or Saturday".
    QString drawingDaysText() const;
};

// Every rule era of the game, oldest first. The one place that spells the ranges.
inline constexpr std::array<RuleEra, 8> RuleEras{{
    {1992, 4, 22, {45, 45}, false},
    {1997, 11, 1, {49, 42}, false},
    {2002, 10, 9, {53, 42}, false},
    {2005, 8, 31, {55, 42}, false},
    {2009, 1, 7, {59, 39}, false},
    {2012, 1, 18, {59, 35}, false},
    {2015, 10, 7, {69, 26}, false},
    {2021, 8, 23, {69, 26}, true},
}};

// The game the program was designed for (October 2002 to August 2005): the current
// game while no drawing is stored.
inline constexpr const RuleEra &DesignEra = RuleEras[2];
inline constexpr Game DesignGame = DesignEra.game;

// The largest number of each kind over all eras: the size of every table of numbers.
inline constexpr int MaxWhiteBall =
    std::max_element(RuleEras.begin(), RuleEras.end(), [](const RuleEra &a, const RuleEra &b) {
        return a.game.whiteMax < b.game.whiteMax;
    })->game.whiteMax;
inline constexpr int MaxPowerBall =
    std::max_element(RuleEras.begin(), RuleEras.end(), [](const RuleEra &a, const RuleEra &b) {
        return a.game.powerMax < b.game.powerMax;
    })->game.powerMax;

// The era whose rules hold on `date`; nullptr for an invalid date or one before the
// game's first drawing.
const RuleEra *eraOf(const QDate &date);

// The rules a stored drawing of a valid `date` is judged by when the history is read:
// its era, and the first era for a date before the game's first drawing (such rows
// predate every check of the entry dialog and the import, and are counted as before).
const RuleEra &storedEraOf(const QDate &date);

// Why five white balls and a Powerball break the rules of `game` (five different whites
// from 1 to whiteMax, a Powerball from 1 to powerMax): the first fault as the import and
// the entry dialog word it; empty when they fit.
QString ballsProblem(const std::array<int, 5> &whites, int powerBall, const Game &game);

// Whether the balls fit `game` (ballsProblem is empty).
bool fitsGame(const std::array<int, 5> &whites, int powerBall, const Game &game);

// Whether a stored drawing counts in the history: a date after the zero date and balls
// that fit the game of its date's era (storedEraOf). The one test every reader of the
// history applies.
bool fitsEra(const Drawing &drawing);

// The add-ons a ticket could carry. Power Play was sold from its first drawing on; no
// multiplier was drawn from NoMultiplierFirst to NoMultiplierLast (the Power Play of those
// drawings paid a fixed amount no published file lists). Double Play has its own drawing
// after the main one, with the main game's ranges.
inline constexpr int PowerPlayFirst[3] = {2001, 3, 7};
inline constexpr int NoMultiplierFirst[3] = {2012, 1, 18};
inline constexpr int NoMultiplierLast[3] = {2014, 1, 18};
// The multiplier 1 was drawn only from Power Play's first drawing to OneXLast (the last
// drawing of the 1-49 game); 10 only from TenXFirst, the first 10x promotion, on.
inline constexpr int OneXLast[3] = {2002, 10, 5};
inline constexpr int TenXFirst[3] = {2006, 3, 11};
inline constexpr int DoublePlayFirst[3] = {2021, 8, 23};
QDate powerPlayFirstDrawing();
QDate doublePlayFirstDrawing();
// Whether a ticket of `date` could carry Power Play, Double Play.
bool powerPlaySold(const QDate &date);
// Whether a Power Play multiplier was drawn on `date` (sold, and not in the span without).
bool multiplierDrawn(const QDate &date);
bool doublePlaySold(const QDate &date);
// Whether `multiplier` could be drawn on `date`: 2, 3, 4 and 5 whenever a multiplier was
// drawn, 1 up to OneXLast, 10 from TenXFirst on.
bool isPowerPlayMultiplier(int multiplier, const QDate &date);
// The multipliers of `date` as the messages list them: "2, 3, 4, 5 and 10"; empty when
// none was drawn.
QString multipliersText(const QDate &date);

// Why `value`, a Power Play multiplier as a file or the database gives it ("3", "abc",
// "2.5"), is not one drawn on `date`: a date before Power Play or when none was drawn,
// 1 or 10 outside their years, or any other value. Empty when it was drawn that day.
QString multiplierProblem(const QString &value, const QDate &date);

// Why the add-ons of a drawing break their rules: a multiplier that is not one of its
// date's (multiplierProblem); Double Play numbers on a date before Double Play began, or
// outside the ranges of the date's game (ballsProblem). Empty when they fit (and for no
// add-ons).
QString addOnsProblem(const Drawing &drawing);

// The game of the era of `latest`, the date of the latest stored drawing (storedEraOf);
// the design's game when there is none (an invalid date).
Game gameOf(const QDate &latest);

} // namespace pbz
