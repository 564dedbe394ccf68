#pragma once

#include "store/Drawing.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace pbz {

// The six number boxes of the entry dialog as typed: Text1 to Text5 (the white balls),
// then Text6 (the Powerball).
using EntryTexts = std::array<QString, 6>;

// The number a box's text reads as: blanks around it are ignored, then an optional
// sign, digits and an optional decimal point ("7", " 7", "+7", "07", "7.", ".5").
// std::nullopt for anything else ("", "?", "ab", "1e1").
std::optional<double> readBoxNumber(const QString &text);

// The whole number stored for a box that passed its check: the number rounded to the
// nearest whole number ("+7", "07" and "7." are all 7).
int boxWholeNumber(const QString &text);

// The message shown when box `box` (0 = Text1 ... 5 = Text6) is not a number in the
// range of `game` (the game of the drawing's date): "Ball # 1:  Only Numbers from 1 - 53
// are allowed!" and so on, with the game's numbers.
QString boxRangeMessage(int box, const Game &game = DesignGame);

// The duplicate message.
QString duplicateNumberMessage();

// The verdict on the six boxes.
struct EntryCheck {
    enum class Problem { None, Range, Duplicate };
    Problem problem = Problem::None;
    int box = -1;    // the failing box (0..5) for Problem::Range; -1 otherwise
    QString message; // what to show; empty when the boxes pass

    bool passed() const { return problem == Problem::None; }
};

// The range checks of `game` in order, Text1 to Text5 (1 to whiteMax) then Text6 (1 to
// powerMax), stopping at the first box that fails; then the white balls, rounded to
// whole numbers, must all differ. The Powerball is not compared with the white balls.
EntryCheck checkEntryBoxes(const EntryTexts &texts, const Game &game = DesignGame);

// The checks for a drawing of `date`: checkEntryBoxes with the game of the date's era.
EntryCheck checkEntryBoxes(const EntryTexts &texts, const QDate &date);

// The drawing stored for boxes that passed checkEntryBoxes: whole numbers, never text.
Drawing entryDrawing(const QDate &date, const EntryTexts &texts);

// The confirmation after an append, showing the texts as typed:
// "The drawing of 5-12-23-34-45 PB-7  for 9/6/2003 has been added\r\rWould you like to
// enter another drawing result?"
QString entryConfirmationText(const EntryTexts &texts, const QDate &date, const QLocale &locale = QLocale());

// The optional add-on boxes of the entry dialog as typed: the Power Play multiplier, then
// the Double Play drawing's five white balls and its Powerball.
using AddOnTexts = std::array<QString, 7>;

// The verdict on the add-on boxes: the add-ons they give, or the first failing box (0 the
// multiplier, 1 to 6 the Double Play boxes) and its message.
struct AddOnCheck {
    DrawingAddOns addOns;
    int box = -1;
    QString message;

    bool passed() const { return message.isEmpty(); }
};

// Checks the add-on boxes for a drawing of `date`, every box optional: an empty multiplier
// box gives none, six empty Double Play boxes give none. A multiplier is a whole number of
// those drawn (1 to 5, 10) on a date when one was drawn; the Double Play drawing needs all
// six boxes, whole numbers in the ranges of the date's game, the whites all different, on
// or after Double Play's first drawing.
AddOnCheck checkAddOnBoxes(const AddOnTexts &texts, const QDate &date);

// What the confirmation adds for the add-ons given: "\rPower Play 3x, Double Play
// 1-2-3-4-5 PB-6" (empty when none was given).
QString addOnConfirmationText(const DrawingAddOns &addOns);

// The add-ons of a drawing of `date` as Search by date and the drawing viewer show them:
// "3x", or the Double Play drawing "1 2 3 4 5  PB 6"; "none drawn" on a date without that
// add-on; "not known" when the history does not have it.
QString powerPlayShownText(const DrawingAddOns &addOns, const QDate &date);
QString doublePlayShownText(const DrawingAddOns &addOns, const QDate &date);

// The drawing days of the era of `date`, as Search by date names them under its calendar:
// "Drawings held on Wed and Sat", or "Drawings held on Mon, Wed and Sat" from Monday
// drawings on. A date before the game's first drawing gets the design's text.
QString drawingDaysLabelText(const QDate &date);

} // namespace pbz
