#pragma once

#include "stats/NumberSummary.h"
#include "wheels/Wheel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace pbz {

// What the command line, the window and the printout say about a wheel, in one place.

// "3 if 3".
QString guaranteeName(const WheelGuarantee &guarantee);

// The guarantee in a sentence: "If 3 of the 5 white numbers drawn are among your 12
// numbers, at least one ticket holds all 3."
QString guaranteeSentence(const Wheel &wheel);

// How often the guarantee's condition comes about: "The guarantee comes into play only when
// at least 3 of the 5 white numbers drawn are among your 12 numbers: 1 in 65.3 drawings."
// Empty when the odds are not known.
QString conditionSentence(const Wheel &wheel);
// "1 in 65.3", "1 in 1,234" (empty for 0).
QString oddsText(double n);

// What the guarantee covers: the white numbers only, or also the Powerball when the one
// Powerball chosen is on every ticket; and how a list of Powerballs is spread.
QString powerBallSentence(const Wheel &wheel);

// The wheel's size beside the lower bound and the best size known with its source, where
// there are any; a wheel smaller than the best known is called a new record.
QString sizeSentence(const Wheel &wheel);

// "checked: every one of the 220 combinations of 3 of your numbers" (no time).
QString checkedPhrase(const Wheel &wheel);
// The same as a sentence with the time the check took.
QString checkedSentence(const Wheel &wheel);

// What one ticket of a wheel costs: the ticket price, and $1 for each add-on played.
struct WheelPrice {
    double ticket = 2;
    bool powerPlay = false;
    bool doublePlay = false;

    WheelPrice(double ticketPrice = 2, bool withPowerPlay = false, bool withDoublePlay = false)
        : ticket(ticketPrice)
        , powerPlay(withPowerPlay)
        , doublePlay(withDoublePlay)
    {
    }
    double perTicket() const;
};

// "29 tickets × $2 = $58.", with the add-ons "29 tickets × $4 ($2 and $1 each for Power
// Play and Double Play) = $116."
QString costSentence(int tickets, const WheelPrice &price);
// What a wheel does and does not do, in one plain sentence.
QString wheelHonestySentence();

// A whole or fractional dollar amount: "$58", "$1,234", "$2.50".
QString wheelDollars(double amount);

// The report's sentences, in order: guarantee, its condition, Powerball, size, proof, cost.
QStringList wheelSentences(const Wheel &wheel, const WheelPrice &price);

// The whole report as text (the command line's output): guarantee, Powerball, size,
// proof, cost and the tickets.
QString wheelText(const Wheel &wheel, const WheelPrice &price);

// The tickets as CSV: a header "White 1,...,White 5,Powerball", then one ticket a line
// (the Powerball empty when none was chosen). wheel --check reads it back.
QByteArray wheelCsv(const Wheel &wheel);

// The printout: the report's sentences, then the tickets in a table.
NumberSummary wheelSummary(const Wheel &wheel, const WheelPrice &price);

// The bounds of a tickets file, far above any wheel (30 numbers make 142,506 different
// tickets): what passes them is refused before it is read on.
inline constexpr qint64 MaxTicketFileBytes = 8LL * 1024 * 1024;
inline constexpr int MaxTicketFileLineChars = 1000;
inline constexpr int MaxTicketFileTickets = 200'000;

// Reads a tickets file: one ticket a line, five different white numbers separated by
// blanks, commas or semicolons, and an optional sixth number (a Powerball, not checked).
// Blank lines, lines starting with '#' and a first line with letters (a header) are
// skipped. None, with the line and the fault, when a line is not a ticket, is longer than
// MaxTicketFileLineChars, or holds a ticket past MaxTicketFileTickets; a line is quoted
// in the fault only in part.
std::optional<QVector<std::array<int, 5>>> readTicketFile(const QByteArray &contents, QString *error);

// The guarantees a set of tickets meets, as text: for each M the strongest "T if M", and
// the combinations the next one misses (how many and the first few).
QString ticketSetText(const TicketSetCheck &check);

} // namespace pbz
