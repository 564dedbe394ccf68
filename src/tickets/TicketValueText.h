#pragma once

#include "stats/NumberSummary.h"
#include "tickets/TicketValue.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace pbz {

// One figure of the ticket value with its caption: "Cash value", "$225,000,000 (estimated)".
struct TicketValueLine {
    QString caption;
    QString value;
};

// What the window's Ticket Value tab and the value command show, as texts: the inputs,
// the jackpot's figures, each part's price and expected return, the break-even jackpots
// and the assumptions.
struct TicketValueView {
    QString title;
    QVector<TicketValueLine> inputs;
    QVector<TicketValueLine> jackpot;
    QStringList partColumns; // Part, Price, Expected return, Expected net
    // base ticket (then its fixed prizes and its jackpot), Power Play, Double Play, whole ticket
    QVector<QStringList> parts;
    QString fixedPrizesNote;            // the fixed prizes' part before and after tax, and the jackpot's
    QVector<TicketValueLine> breakEven; // base ticket, whole ticket: an amount, or why there is none
    QStringList breakEvenSentences;
    QStringList assumptions;
};

TicketValueView ticketValueView(const TicketValue &value);

// The view as the command writes it and the Chances report prints it: titled blocks of
// aligned lines, the sentences wrapped.
SummarySection ticketValueSection(const TicketValueView &view);
// The section as plain text, a line each.
QString ticketValueText(const TicketValueView &view);

// 85,000,000
QString ticketCountText(double count);
// A fraction as a percentage with up to two decimals: "37%", "45.5%".
QString shareText(double fraction);
// Dollars to a hundredth of a cent, as figures per ticket read: "$0.9312", "-$1.0688".
QString perTicketText(double amount);

} // namespace pbz
