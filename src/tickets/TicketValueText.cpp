/*
 * Turns the computed worth of a ticket into texts in three steps. ticketValueView formats the
 * figures into a TicketValueView, ticketValueSection lays that view out as lines of positioned
 * cells, and ticketValueText joins those lines into plain text. Layout works on finished strings
 * only and aligns them by their length. Numbers formatted here use a fixed US locale or the C
 * locale, so the user's regional settings do not change them.
 */
#include "tickets/TicketValueText.h"

#include "services/TextFormat.h"
#include "tickets/Money.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

const QLocale &us()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// An amount that was found takes precedence over a limit. With neither set, the text claims only
// that there is no break-even up to MaxDollarAmount, not that none can exist.
QString breakEvenValue(const BreakEven &b)
{
    if (b.jackpot)
        return dollarText(*b.jackpot);
    if (b.limit)
        return QStringLiteral("never (the expected return approaches %1)").arg(perTicketText(*b.limit));
    return QStringLiteral("none up to %1").arg(dollarText(MaxDollarAmount));
}

// The four cells follow the order of partColumns. ticketValueSection reads them by column index,
// so a change to one needs the same change to the other.
QStringList partRow(const QString &name, const PartValue &part)
{
    return {name, dollarText(part.price), perTicketText(part.expectedReturn), perTicketText(part.net())};
}

} // namespace

QString ticketCountText(double count)
{
    return us().toString(count, 'f', 0);
}

// Two decimals are written and then trimmed: 0.455 gives "45.50" and ends as "45.5%", 0.37 gives
// "37.00", then "37." and "37%". The loop stops at the point, so the zeros of 100 stay.
QString shareText(double fraction)
{
    QString text = QString::number(fraction * 100, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text + u'%';
}

QString perTicketText(double amount)
{
    const QString digits = us().toString(std::fabs(amount), 'f', 4);
    // The sign is kept apart from the digits so that it stands before the dollar sign. An amount
    // that rounds to zero loses it: -0.00003 gives "$0.0000", not "-$0.0000".
    return (amount < 0 && digits != QLatin1String("0.0000") ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

TicketValueView ticketValueView(const TicketValue &v)
{
    const TicketValueInputs &in = v.inputs;
    TicketValueView view;
    view.title = QStringLiteral("What a ticket is worth at an advertised jackpot of %1").arg(dollarText(in.jackpot));
    // A marker used twice takes the same argument both times, so the one AddOnPrice fills in the
    // price of Power Play and of Double Play.
    view.inputs = {
        {QStringLiteral("Advertised jackpot"), dollarText(in.jackpot)},
        {QStringLiteral("Cash value"),
         QStringLiteral("%1 (%2: %3 of the jackpot)")
             .arg(dollarText(v.cashValue), v.cashEstimated ? QStringLiteral("estimated") : QStringLiteral("given"),
                  shareText(v.cashRatio))},
        {QStringLiteral("Tickets sold"),
         QStringLiteral("%1 (%2)").arg(ticketCountText(v.ticketsSold),
                                       v.salesEstimated ? QStringLiteral("estimated from the jackpot")
                                                        : QStringLiteral("given"))},
        {QStringLiteral("Tax rate"), QStringLiteral("%1 (on the jackpot and every prize above %2)")
                                         .arg(shareText(in.taxRate), dollarText(TaxFreePrizeLimit))},
        {QStringLiteral("Prices"), QStringLiteral("ticket %1, Power Play %2, Double Play %2")
                                       .arg(dollarText(in.prizes.ticketPrice), dollarText(AddOnPrice))},
        {QStringLiteral("Game"), QStringLiteral("five white balls from 1 to %1, a Powerball from 1 to %2")
                                     .arg(in.whiteRange)
                                     .arg(in.powerRange)},
    };
    // The reciprocal of the chance is the N of "1 in N", so the chance must not be zero. In the
    // wording of the 10x line, a jackpot exactly at the limit counts as in play.
    view.jackpot = {
        {QStringLiteral("Jackpot chance"), QStringLiteral("1 in %1").arg(ticketCountText(1 / v.jackpotChance))},
        {QStringLiteral("Cash value after tax"), dollarText(v.jackpotAfterTax)},
        {QStringLiteral("Other winning tickets expected"), QString::number(v.otherWinners, 'f', 4)},
        {QStringLiteral("One winning ticket's expected share"),
         QStringLiteral("%1 (%2 of the cash value after tax)")
             .arg(dollarText(std::round(v.jackpotShare)), shareText(v.shareFactor))},
        {QStringLiteral("10x Power Play ball"),
         v.tenTimesInPlay
             ? QStringLiteral("in play (advertised jackpot %1 or less)").arg(dollarText(TenTimesJackpotLimit))
             : QStringLiteral("not in play (advertised jackpot above %1)").arg(dollarText(TenTimesJackpotLimit))},
    };
    view.partColumns = {QStringLiteral("Part"), QStringLiteral("Price"), QStringLiteral("Expected return"),
                        QStringLiteral("Expected net")};
    // The two spaces that set off the sub-rows belong to the cell text and count towards the first
    // column's width. Empty cells keep each row as long as partColumns.
    view.parts = {
        partRow(QStringLiteral("Base ticket"), v.base),
        // The base ticket's return in its two parts; they have no price of their own.
        {QStringLiteral("  Fixed prizes"), QString(), perTicketText(v.fixedReturn), QString()},
        {QStringLiteral("  Jackpot"), QString(), perTicketText(v.jackpotReturn), QString()},
        partRow(QStringLiteral("Power Play"), v.powerPlay),
        partRow(QStringLiteral("Double Play"), v.doublePlay),
        partRow(QStringLiteral("Whole ticket"), v.whole),
    };
    view.fixedPrizesNote =
        QStringLiteral("The base ticket's fixed prizes return %1 before tax (the figure the lottery publishes) and "
                       "%2 after tax; its jackpot returns %3.")
            .arg(perTicketText(v.fixedFaceValue), perTicketText(v.fixedReturn), perTicketText(v.jackpotReturn));
    view.breakEven = {
        {QStringLiteral("Base ticket"), breakEvenValue(v.baseBreakEven)},
        {QStringLiteral("Whole ticket"), breakEvenValue(v.wholeBreakEven)},
    };
    view.breakEvenSentences = {v.baseBreakEven.sentence, v.wholeBreakEven.sentence};
    view.assumptions = v.assumptions;
    return view;
}

SummarySection ticketValueSection(const TicketValueView &view)
{
    constexpr int Indent = 3;
    // Sentences wrap within Width less their own starting column: 88 - 3 = 85 for paragraphs, 88 -
    // 5 = 83 behind the bullet "- ".
    constexpr int Width = 88;
    SummarySection section;
    auto &lines = section.lines;
    lines.push_back({{1, view.title}});
    const auto heading = [&](const QString &text) {
        lines.push_back({});
        lines.push_back({{1, text}});
    };
    // Captions and values, the values in one column.
    const auto figures = [&](const QVector<TicketValueLine> &rows) {
        int width = 0;
        for (const TicketValueLine &row : rows)
            width = std::max(width, static_cast<int>(row.caption.size()));
        // The value column depends on the longest caption of this block alone: with "Advertised
        // jackpot", 18 characters, the values start at 3 + 18 + 2 = 23. Other blocks may start
        // theirs elsewhere.
        for (const TicketValueLine &row : rows)
            lines.push_back({{Indent, row.caption}, {Indent + width + 2, row.value}});
    };
    const auto sentences = [&](const QStringList &texts, const QString &bullet) {
        const int at = Indent + static_cast<int>(bullet.size());
        for (qsizetype t = 0; t < texts.size(); ++t) {
            const QString &text = texts[t];
            // Paragraphs without bullets stand apart by a blank line.
            if (bullet.isEmpty() && t > 0)
                lines.push_back({});
            const QStringList wrappedLines = wrapped(text, Width - at);
            // Only the first wrapped line carries the bullet; the others start at the column after
            // it, so the text hangs under itself.
            for (qsizetype i = 0; i < wrappedLines.size(); ++i)
                lines.push_back(i == 0 && !bullet.isEmpty() ? SummaryLine{{Indent, bullet + wrappedLines[i]}}
                                                            : SummaryLine{{at, wrappedLines[i]}});
        }
    };

    heading(QStringLiteral("Inputs"));
    figures(view.inputs);
    heading(QStringLiteral("Jackpot"));
    figures(view.jackpot);

    // The parts as a table: names left, amounts right.
    heading(QStringLiteral("Expected return by part"));
    const int columns = static_cast<int>(view.partColumns.size());
    QVector<int> widths(columns, 0);
    // Headings count as well as cells, since one such as "Expected return" can be wider than the
    // amounts under it. Each row needs at least as many cells as partColumns.
    for (int c = 0; c < columns; ++c) {
        widths[c] = static_cast<int>(view.partColumns[c].size());
        for (const QStringList &row : view.parts)
            widths[c] = std::max(widths[c], static_cast<int>(row[c].size()));
    }
    const auto tableLine = [&](const QStringList &cells) {
        SummaryLine line{{Indent, cells[0]}};
        int at = Indent + widths[0];
        // The position moves past a column even when its cell is empty, so the amounts to the
        // right keep their place. With a first column 14 wide, the next one starts at 3 + 14 + 3 =
        // 20.
        for (int c = 1; c < columns; ++c) {
            at += 3;
            if (!cells[c].isEmpty())
                line.push_back({at, cells[c], widths[c]});
            at += widths[c];
        }
        return line;
    };
    lines.push_back(tableLine(view.partColumns));
    for (const QStringList &row : view.parts)
        lines.push_back(tableLine(row));
    lines.push_back({});
    sentences({view.fixedPrizesNote}, QString());

    heading(QStringLiteral("Break-even jackpot"));
    figures(view.breakEven);
    // The sentences lambda puts blank lines only between paragraphs, so the one before the first
    // is added here.
    lines.push_back({});
    sentences(view.breakEvenSentences, QString());
    heading(QStringLiteral("Assumptions"));
    sentences(view.assumptions, QStringLiteral("- "));
    return section;
}

QString ticketValueText(const TicketValueView &view)
{
    QString text;
    for (const SummaryLine &line : ticketValueSection(view).lines)
        text += summaryLineText(line) + u'\n';
    return text;
}

} // namespace pbz
