#pragma once

#include "chances/Chances.h"
#include "stats/NumberSummary.h"
#include "stats/PrizeTiers.h"
#include "tickets/TicketValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace pbz {

// One cell of a chances table: its value, and how it reads. A cell with a text of its own
// and a kind other than Text shows that text and exports its value.
struct ChancesCell {
    enum class Kind {
        Text,        // the text itself
        Count,       // a whole number
        Number,      // a real number with `decimals` decimals
        Signed,      // the same with a sign: +1.25, -0.50
        Probability, // a chance from 0 to 1, shown as a percentage, exported as the fraction
        Money,       // dollars with `decimals` decimals
        Odds,        // N of "1 in N"
    };
    Kind kind = Kind::Text;
    double value = 0;
    QString text;
    int decimals = 2;
    bool editable = false;         // a prize or the ticket price, which the window lets the user change
    std::optional<double> sortKey; // how a text cell sorts in the window (a date's day number)
    QString csvText;               // what the CSV writes for a text cell, when not its text (a date as YYYY-MM-DD)

    static ChancesCell textCell(const QString &text) { return {Kind::Text, 0, text, 0, false, {}, {}}; }
    static ChancesCell count(qint64 value) { return {Kind::Count, double(value), {}, 0, false, {}, {}}; }
    static ChancesCell number(double value, int decimals) { return {Kind::Number, value, {}, decimals, false, {}, {}}; }
    static ChancesCell signedNumber(double value, int decimals)
    {
        return {Kind::Signed, value, {}, decimals, false, {}, {}};
    }
    static ChancesCell probability(double value) { return {Kind::Probability, value, {}, 0, false, {}, {}}; }
    static ChancesCell money(double value, int decimals = 2)
    {
        return {Kind::Money, value, {}, decimals, false, {}, {}};
    }
    static ChancesCell odds(double value) { return {Kind::Odds, value, {}, 2, false, {}, {}}; }
};

// A section of the chances: a titled table and the lines under it.
struct ChancesTable {
    QString key;         // the CSV file's suggested name
    QString title;       // the section's title
    QString tabCaption;  // the window's tab, with an access letter
    QStringList columns; // captions; a "\n" breaks a caption into lines
    QVector<QVector<ChancesCell>> rows;
    QStringList notes;
    // Columns whose cells read as numbers (right-aligned).
    bool isNumeric(int column) const;
};

// The five sections, in this order.
enum ChancesSection { ExpectedSection, FairnessSection, OverdueSection, PrizeSection, GapSection, SectionCount };

// The rows of the prize table: the nine tiers, then these.
constexpr int AnyPrizeRow = PrizeTierCount;
constexpr int TicketPriceRow = PrizeTierCount + 1;
constexpr int ExpectedValueRow = PrizeTierCount + 2;
// The column of the prize table that holds the prizes and the ticket price.
constexpr int PrizeColumn = 3;
// The columns of the prize table that hold what a ticket returns: at face value, and after
// the cash option, tax and shared jackpots (the Ticket Value tab's figures).
constexpr int FaceValueColumn = 4;
constexpr int AfterTaxColumn = 5;
// The column of the prize table that holds Double Play's prizes.
constexpr int DoublePlayColumn = 6;

struct ChancesReport {
    QString historyLine; // "3,261 drawings from 11/1/1997 to 8/5/2026; ..."
    std::array<ChancesTable, SectionCount> tables;
};

// The five tables of a history. Without simulated figures the cells that need them read
// `pendingText` (while the simulation runs, or when it was cancelled). The prize odds count
// a ticket's value after tax with `value`, as the Ticket Value tab does.
ChancesReport buildChancesReport(const ChancesHistory &history, const SimulatedChances *simulated,
                                 const PrizeTable &prizes, const QString &pendingText, const QLocale &locale,
                                 const TicketValueAssumptions &value = {});

// A cell as the window and the printout show it.
QString chancesCellText(const ChancesCell &cell, const QLocale &locale);

// A table as CSV (RFC 4180, UTF-8, CRLF): one header line and every row; numbers plain,
// chances as fractions from 0 to 1, money in dollars, odds as N of "1 in N".
QByteArray chancesTableCsv(const ChancesTable &table);

// The report as a printed document: each section from a new page, its title, the history
// line, the column captions, every row and the notes.
NumberSummary chancesSummary(const ChancesReport &report, const QLocale &locale);

// The figures as one JSON object (see the README's chances --json).
QJsonObject chancesJson(const ChancesHistory &history, const SimulatedChances &simulated, const PrizeTable &prizes,
                        const TicketValueAssumptions &value = {});

} // namespace pbz
