/*
 * Turns a built wheel, its cost and the check of a ticket set into English sentences, plain text,
 * CSV and a printable summary, and reads ticket files back in. Small helpers format numbers, lists
 * and counts, and one function per subject (guarantee, condition, Powerball, size, check, cost)
 * builds its sentence from them. wheelSentences fixes the order of those sentences, and both the
 * text report and the printout take them from there, so a change of wording reaches both. Nothing
 * is searched or checked for coverage here: the counts, bounds and odds come ready in the Wheel or
 * TicketSetCheck passed in.
 */
#include "wheels/WheelText.h"

#include "stats/PrizeTiers.h"

#include "services/TextFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

// The locale is fixed to US English, so 1234 reads "1,234" whatever the computer's own settings,
// in keeping with the English sentences around it.
QString grouped(qint64 value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

QString numbersText(const QVector<int> &numbers, const QString &separator = QStringLiteral(" "))
{
    QStringList parts;
    for (const int n : numbers)
        parts << QString::number(n);
    return parts.join(separator);
}

// "7", "7 and 9", "7, 9 and 12".
QString listText(const QStringList &items)
{
    // value(0) gives an empty string for an empty list, so this one test covers both no items and
    // a single item. It also guarantees that back() below has an item to return.
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.back();
}

QString ticketsText(qint64 n)
{
    return n == 1 ? QStringLiteral("1 ticket") : QStringLiteral("%1 tickets").arg(grouped(n));
}

QString secondsText(double seconds)
{
    if (seconds < 0.0005)
        return QStringLiteral("less than 0.001 seconds");
    return QStringLiteral("%1 seconds").arg(QString::number(seconds, 'f', seconds < 10 ? 3 : 1));
}

// Pads the index to six characters, the width of the word "Ticket" in wheelText's header, and each
// ball to two, so the columns line up for one-digit and two-digit numbers alike.
QString ticketLine(int index, const WheelTicket &t, bool withPowerBall)
{
    QString line = QStringLiteral("%1 ").arg(index, 6);
    for (const int w : t.whites)
        line += QStringLiteral(" %1").arg(w, 2);
    if (withPowerBall)
        line += QStringLiteral("   %1").arg(t.powerBall, 2);
    return line;
}

// The missed sets hold indexes into `numbers`, not ball numbers, so each goes through numbersOf
// first; `numbers` must be the list the check was made over. Stops at `shown` sets or at the end
// of the stored ones, whichever comes first.
QString combinationsText(const CoverCheck &check, const QVector<int> &numbers, int shown)
{
    QStringList sets;
    for (std::size_t i = 0; i < check.firstMissed.size() && static_cast<int>(i) < shown; ++i)
        sets << numbersText(numbersOf(check.firstMissed[i], numbers));
    return sets.join(QStringLiteral("; "));
}

} // namespace

QString guaranteeName(const WheelGuarantee &g)
{
    return QStringLiteral("%1 if %2").arg(g.match).arg(g.drawn);
}

// Words the guarantee in one of three ways: with key numbers, with M = 1, or the general case. "3
// if 3" on 12 numbers takes the last: "If at least 3 of the 5 white numbers drawn are among your
// 12 numbers, at least one ticket holds 3 of them."
QString guaranteeSentence(const Wheel &wheel)
{
    const WheelGuarantee g = wheel.guarantee;
    const auto v = wheel.numbers.size();
    const QString held =
        g.match == 1 ? QStringLiteral("at least one of them") : QStringLiteral("%1 of them").arg(g.match);
    // Key numbers come first because they add a condition of their own: they must be drawn as well
    // before the guarantee applies. The sentence has to name them, and the plain wordings below
    // would promise too much.
    if (!wheel.keys.isEmpty()) {
        QStringList keys;
        for (const int k : wheel.keys)
            keys << QString::number(k);
        return QStringLiteral("Every ticket holds the key number%1 %2. When %3 among the 5 white numbers drawn and "
                              "%4 of the 5 drawn are among your %5 numbers, at least one ticket holds %6.")
            .arg(keys.size() == 1 ? QString() : QStringLiteral("s"), listText(keys),
                 keys.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"),
                 g.drawn == TicketWhites ? QStringLiteral("all 5") : QStringLiteral("at least %1").arg(g.drawn))
            .arg(v)
            .arg(held);
    }
    // With M = 1 the rule T <= M leaves only T = 1, so the sentence can say "holds it" and needs
    // no count.
    if (g.drawn == 1)
        return QStringLiteral("If any of the 5 white numbers drawn is among your %1 numbers, at least one ticket "
                              "holds it.")
            .arg(v);
    return QStringLiteral("If %1 of the 5 white numbers drawn are among your %2 numbers, at least one ticket holds %3.")
        .arg(g.drawn == TicketWhites ? QStringLiteral("all 5") : QStringLiteral("at least %1").arg(g.drawn))
        .arg(v)
        .arg(held);
}

QString oddsText(double n)
{
    if (n <= 0)
        return QString();
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    if (n >= 100)
        return QStringLiteral("1 in %1").arg(us.toString(static_cast<qint64>(std::llround(n))));
    return QStringLiteral("1 in %1").arg(us.toString(n, 'f', n >= 10 ? 1 : 2));
}

QString conditionSentence(const Wheel &wheel)
{
    // Returns before any wording, so oddsText below gets a positive value and cannot leave a gap
    // in the sentence. wheelSentences drops the empty text.
    if (wheel.conditionOdds <= 0)
        return QString();
    const WheelGuarantee g = wheel.guarantee;
    const QString among = g.drawn == TicketWhites ? QStringLiteral("all 5 white numbers drawn are")
                          : g.drawn == 1          ? QStringLiteral("at least 1 of the 5 white numbers drawn is")
                                         : QStringLiteral("at least %1 of the 5 white numbers drawn are").arg(g.drawn);
    const QString keys = wheel.keys.isEmpty()     ? QString()
                         : wheel.keys.size() == 1 ? QStringLiteral(" and the key number is drawn")
                                                  : QStringLiteral(" and the key numbers are drawn");
    return QStringLiteral("The guarantee comes into play only when %1 among your %2 numbers%3: %4 drawings.")
        .arg(among)
        .arg(wheel.numbers.size())
        .arg(keys, oddsText(wheel.conditionOdds));
}

QString powerBallSentence(const Wheel &wheel)
{
    // Only a single Powerball is on every ticket, so only then can the guarantee extend to it.
    // With several, the ticket that meets the white guarantee may carry a different Powerball from
    // the one drawn.
    if (wheel.powerBalls.isEmpty())
        return QStringLiteral("No Powerball was chosen: the guarantee covers the white numbers only.");
    if (wheel.powerBalls.size() == 1)
        return QStringLiteral("Every ticket carries the Powerball %1, so the guarantee covers the Powerball too: "
                              "when %1 is drawn, that ticket matches it as well.")
            .arg(wheel.powerBalls.front());
    // The counts are taken from the tickets themselves, not worked out from the lists' lengths.
    // Powerballs 4, 9 and 20 over two tickets give "4 on 1 ticket and 9 on 1 ticket", and 20 goes
    // to the list of unused ones.
    QStringList on, unused;
    for (const int p : wheel.powerBalls) {
        const auto n = std::count_if(wheel.tickets.begin(), wheel.tickets.end(),
                                     [p](const WheelTicket &t) { return t.powerBall == p; });
        if (n == 0)
            unused << QString::number(p);
        else
            on << QStringLiteral("%1 on %2").arg(p).arg(ticketsText(n));
    }
    QString text = QStringLiteral("The Powerballs are spread over the tickets (%1), so the guarantee covers the white "
                                  "numbers only.")
                       .arg(listText(on));
    if (!unused.isEmpty())
        text += QStringLiteral(" %1 %2 on no ticket: there are more Powerballs than tickets.")
                    .arg(listText(unused), unused.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return text;
}

// Adds up to two remarks to the ticket count: first the lower bound, then the best known size. A
// zero in either field means not known, and such a value must not be compared with the size.
QString sizeSentence(const Wheel &wheel)
{
    const qint64 size = wheel.tickets.size();
    const QString name = guaranteeName(wheel.guarantee);
    const auto keys = wheel.keys.size();
    // With key numbers the bounds are those of the wheel of the other numbers.
    const QString which = QStringLiteral("\"%1\" of %2 numbers%3")
                              .arg(name)
                              .arg(wheel.numbers.size())
                              .arg(keys == 0   ? QString()
                                   : keys == 1 ? QStringLiteral(" with the key number on every ticket")
                                               : QStringLiteral(" with the key numbers on every ticket"));
    QString text = QStringLiteral("%1.").arg(ticketsText(size));
    if (wheel.lowerBound > 0) {
        // The reason given depends on which bound applies. For the count of numbers on tickets,
        // take "1 if 3": if three numbers were on no ticket, those three could be the ones drawn
        // and no ticket would hold any, so all but 3 - 1 = 2 must appear. Keys leave a smaller
        // wheel on the other numbers: with M = 4 and 2 keys, all but 4 - 2 - 1 = 1.
        const QString why =
            wheel.schonheim ? (keys == 0 ? QStringLiteral("the Schönheim bound")
                                         : QStringLiteral("the Schönheim bound for the other %1 numbers")
                                               .arg(wheel.numbers.size() - keys))
            : keys == 0
                ? QStringLiteral("all but %1 of your numbers must be on a ticket").arg(wheel.guarantee.drawn - 1)
                : QStringLiteral("all but %1 of the other numbers must be on a ticket")
                      .arg(wheel.guarantee.drawn - keys - 1);
        // A wheel that reaches the bound is proved smallest, so "has fewer" states it as a fact
        // about this wheel. A larger one only learns the limit: 31 tickets against a bound of 29
        // reads "can have fewer than 29".
        if (size <= wheel.lowerBound)
            text += QStringLiteral(" No wheel %1 has fewer (%2).").arg(which, why);
        else
            text +=
                QStringLiteral(" No wheel %1 can have fewer than %2 (%3).").arg(which, grouped(wheel.lowerBound), why);
    } else {
        text += QStringLiteral(" The program knows no lower bound for \"%1\".").arg(name);
    }
    if (wheel.bestKnown > 0) {
        const QString source =
            wheel.bestKnownSource.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(wheel.bestKnownSource);
        // Three outcomes: smaller than, equal to, or larger than the best known. On a tie, the
        // remark that no smaller wheel can beat it appears only when the size is above the lower
        // bound, since at the bound the sentence before has already said so.
        if (size < wheel.bestKnown)
            text += QStringLiteral(" Smaller than the best known wheel, which has %1%2: a new record. Export the "
                                   "tickets to keep it.")
                        .arg(ticketsText(wheel.bestKnown), source);
        else if (size == wheel.bestKnown)
            text += QStringLiteral(" As small as the best known wheel%1%2.")
                        .arg(source, wheel.bestKnownOptimal && size > wheel.lowerBound
                                         ? QStringLiteral(", which no smaller wheel can beat")
                                         : QString());
        else
            text += QStringLiteral(" The best known has %1%2.").arg(ticketsText(wheel.bestKnown), source);
    } else if (wheel.keys.isEmpty()) {
        // Said only for wheels without keys. No best size is kept for wheels with key numbers, so
        // the remark would appear on each of them and tell the player nothing.
        text += QStringLiteral(" The program knows no best size for \"%1\" of %2 numbers.")
                    .arg(name)
                    .arg(wheel.numbers.size());
    }
    return text;
}

// Starts in lower case and has no full stop or time, so it can stand inside another sentence;
// checkedSentence adds these. The count comes from the check itself: for M = 3 on 12 numbers
// without keys it is 220.
QString checkedPhrase(const Wheel &wheel)
{
    return QStringLiteral("checked: every one of the %1 combinations of %2 of your numbers%3")
        .arg(grouped(wheel.check.combinations))
        .arg(wheel.guarantee.drawn)
        .arg(wheel.keys.isEmpty()     ? QString()
             : wheel.keys.size() == 1 ? QStringLiteral(" that hold the key number")
                                      : QStringLiteral(" that hold the key numbers"));
}

QString checkedSentence(const Wheel &wheel)
{
    QString phrase = checkedPhrase(wheel);
    // Needs a phrase that is not empty, which holds because checkedPhrase starts with fixed text.
    phrase[0] = phrase[0].toUpper();
    return QStringLiteral("%1, in %2.").arg(phrase, secondsText(wheel.checkSeconds));
}

// Rounds to whole cents before choosing the decimals, so the choice fits what is shown: 58 gives
// "$58", 2.5 gives "$2.50" and 1.999 gives "$2". The minus sign also depends on the rounded cents,
// so -0.004 gives "$0", not "-$0".
QString wheelDollars(double amount)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const double cents = std::round(std::fabs(amount) * 100);
    const bool whole = std::fmod(cents, 100) == 0;
    return (amount < 0 && cents > 0 ? QStringLiteral("-$") : QStringLiteral("$")) +
           us.toString(cents / 100, 'f', whole ? 0 : 2);
}

// Each add-on costs the same, so only their number matters: a $2 ticket with both, at $1 each,
// comes to $4.
double WheelPrice::perTicket() const
{
    return ticket + AddOnPrice * ((powerPlay ? 1 : 0) + (doublePlay ? 1 : 0));
}

// The price in brackets is broken down only when an add-on is played; otherwise the price per
// ticket already is the ticket price. The total uses the same perTicket() as the price shown, so
// the two sides of the equation agree.
QString costSentence(int tickets, const WheelPrice &price)
{
    QString parts;
    if (price.powerPlay || price.doublePlay) {
        const QString which = price.powerPlay && price.doublePlay
                                  ? QStringLiteral("each for Power Play and Double Play")
                              : price.powerPlay ? QStringLiteral("for Power Play")
                                                : QStringLiteral("for Double Play");
        parts = QStringLiteral(" (%1 and %2 %3)").arg(wheelDollars(price.ticket), wheelDollars(AddOnPrice), which);
    }
    return QStringLiteral("%1 × %2%3 = %4.")
        .arg(ticketsText(tickets), wheelDollars(price.perTicket()), parts, wheelDollars(tickets * price.perTicket()));
}

QString wheelHonestySentence()
{
    return QStringLiteral("A wheel spreads your tickets over your numbers; it does not change the chance of a prize "
                          "per dollar.");
}

// The condition is left out when its odds are not known, so the list has five or six entries and
// callers should not pick a sentence by its position. Cost and the honesty sentence share the last
// entry, which keeps the price from standing without it.
QStringList wheelSentences(const Wheel &wheel, const WheelPrice &price)
{
    QStringList sentences{guaranteeSentence(wheel)};
    if (const QString condition = conditionSentence(wheel); !condition.isEmpty())
        sentences << condition;
    sentences << powerBallSentence(wheel) << sizeSentence(wheel) << checkedSentence(wheel)
              << costSentence(static_cast<int>(wheel.tickets.size()), price) + u' ' + wheelHonestySentence();
    return sentences;
}

QString wheelText(const Wheel &wheel, const WheelPrice &price)
{
    // The column depends on whether Powerballs were chosen for the wheel, not on each ticket, so
    // the header and all rows agree. wheelSummary decides the same way.
    const bool withPowerBall = !wheel.powerBalls.isEmpty();
    QString text = QStringLiteral("Wheel \"%1\" of %2 numbers: %3\n\n")
                       .arg(guaranteeName(wheel.guarantee))
                       .arg(wheel.numbers.size())
                       .arg(numbersText(wheel.numbers));
    for (const QString &sentence : wheelSentences(wheel, price))
        text += sentence + u'\n';
    text +=
        QStringLiteral("\nTicket  White numbers%1\n").arg(withPowerBall ? QStringLiteral("   Powerball") : QString());
    for (qsizetype i = 0; i < wheel.tickets.size(); ++i)
        text += ticketLine(static_cast<int>(i) + 1, wheel.tickets[i], withPowerBall) + u'\n';
    return text;
}

// readTicketFile must be able to read this back: it skips the header because it has letters, and
// trimming takes off the carriage returns.
QByteArray wheelCsv(const Wheel &wheel)
{
    QByteArray csv = "White 1,White 2,White 3,White 4,White 5,Powerball\r\n";
    for (const WheelTicket &t : wheel.tickets) {
        for (const int w : t.whites)
            csv += QByteArray::number(w) + ',';
        // The comma after the fifth number is already written, so without a Powerball the sixth
        // field stays empty rather than holding 0, which the reader would refuse as a ball number.
        if (t.powerBall > 0)
            csv += QByteArray::number(t.powerBall);
        csv += "\r\n";
    }
    return csv;
}

// Lays out the same sentences as wheelText, but wrapped to 76 characters and with the tickets as
// items at set positions instead of padded text.
NumberSummary wheelSummary(const Wheel &wheel, const WheelPrice &price)
{
    constexpr int Width = 76;
    NumberSummary summary;
    summary.title = QStringLiteral("Wheel");
    SummarySection section;
    const auto add = [&section](const QString &text) { section.lines.push_back({SummaryItem{1, text}}); };
    add(QStringLiteral("Wheel \"%1\" of %2 numbers").arg(guaranteeName(wheel.guarantee)).arg(wheel.numbers.size()));
    for (const QString &line : wrapped(numbersText(wheel.numbers), Width))
        add(line);
    section.lines.push_back({});
    for (const QString &sentence : wheelSentences(wheel, price))
        for (const QString &line : wrapped(sentence, Width))
            add(line);
    section.lines.push_back({});
    const bool withPowerBall = !wheel.powerBalls.isEmpty();
    SummaryLine header{SummaryItem{1, QStringLiteral("Ticket")}, SummaryItem{10, QStringLiteral("White numbers")}};
    if (withPowerBall)
        header.push_back(SummaryItem{30, QStringLiteral("Powerball")});
    section.lines.push_back(header);
    for (qsizetype i = 0; i < wheel.tickets.size(); ++i) {
        const WheelTicket &t = wheel.tickets[i];
        SummaryLine line{SummaryItem{1, QString::number(i + 1), 6}};
        // The white numbers stand at 10, 13, 16, 19 and 22, beginning under their heading at 10
        // and ending before the Powerball at 30. Changing the step of 3 or either heading means
        // changing the others too.
        for (int k = 0; k < 5; ++k)
            line.push_back(SummaryItem{10 + 3 * k, QString::number(t.whites[k]), 2});
        if (withPowerBall)
            line.push_back(SummaryItem{30, QString::number(t.powerBall), 2});
        section.lines.push_back(line);
    }
    summary.sections.push_back(section);
    return summary;
}

// Goes through the file line by line and stops at the first fault, so it returns either all the
// tickets or none. Each ticket comes back with its white numbers ascending; repeated tickets are
// kept.
std::optional<QVector<std::array<int, 5>>> readTicketFile(const QByteArray &contents, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // Callers may pass no error string. Lines are counted from 1 with blank and comment lines
    // included, so the number matches what a text editor shows.
    const auto fail = [error](int line, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    QVector<std::array<int, 5>> tickets;
    const QStringList lines = QString::fromUtf8(contents).split(u'\n');
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Comes before the trimming and the expressions, so an overlong line costs no further
        // work. Blanks at its ends count, and comment lines are held to the limit too.
        if (lines[i].size() > MaxTicketFileLineChars)
            return fail(static_cast<int>(i) + 1, QStringLiteral("the line is longer than %1 characters, far more than "
                                                                "a ticket")
                                                     .arg(grouped(MaxTicketFileLineChars)));
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
        // Only the first line that is neither blank nor a comment can be a header. Letters in a
        // later line are a fault, so a damaged ticket further down is reported rather than
        // skipped.
        const bool header = first && line.contains(letter);
        first = false;
        if (header)
            continue;
        // Empty parts are dropped, so "3,7,12,25,40," from a wheel without a Powerball gives five
        // fields and passes, and runs of blanks or mixed separators do no harm.
        const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
        const int lineNumber = static_cast<int>(i) + 1;
        if (fields.size() != 5 && fields.size() != 6)
            return fail(lineNumber, QStringLiteral("a ticket is five white numbers and an optional Powerball "
                                                   "(found \"%1\")")
                                        .arg(oneLineText(line, 60)));
        std::array<int, 5> ticket{};
        for (int k = 0; k < 6 && k < fields.size(); ++k) {
            bool ok = false;
            const int n = fields[k].toInt(&ok);
            // The range 1 to 99 is wide on purpose of telling ball numbers from other values; no
            // game's own limits are applied. A sixth field must pass this test as well, but its
            // value is not kept.
            if (!ok || n < 1 || n > 99)
                return fail(lineNumber, QStringLiteral("\"%1\" is not a ball number").arg(oneLineText(fields[k], 20)));
            if (k < 5)
                ticket[static_cast<std::size_t>(k)] = n;
        }
        std::array<int, 5> sorted = ticket;
        std::sort(sorted.begin(), sorted.end());
        // Sorting brings equal numbers side by side, so comparing neighbours finds a repeat: 7 3
        // 12 7 40 becomes 3 7 7 12 40, and 7 is named.
        if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end())
            return fail(lineNumber, QStringLiteral("the white number %1 is on the ticket twice").arg(*twice));
        // Tested before the ticket is added, so a file with exactly the maximum is accepted and
        // the next ticket is refused.
        if (tickets.size() == MaxTicketFileTickets)
            return fail(
                lineNumber,
                QStringLiteral("more than %1 tickets, far more than any wheel").arg(grouped(MaxTicketFileTickets)));
        tickets.push_back(sorted);
    }
    if (tickets.isEmpty()) {
        if (error)
            *error = QStringLiteral("the file holds no tickets");
        return std::nullopt;
    }
    return tickets;
}

// Writes one line for each M: the strongest guarantee met, then how far the tickets fall short of
// the next stronger one, with up to five missed combinations as examples.
QString ticketSetText(const TicketSetCheck &check)
{
    constexpr int Shown = 5;
    QString text = QStringLiteral("%1 using %2 white numbers: %3\n")
                       .arg(ticketsText(check.tickets))
                       .arg(check.numbers.size())
                       .arg(numbersText(check.numbers));
    text += QStringLiteral("Checked every combination of 1 to %1 of those numbers, in %2.\n\n")
                .arg(std::min<qsizetype>(TicketWhites, check.numbers.size()))
                .arg(secondsText(check.seconds));
    for (const GuaranteeLevel &level : check.levels) {
        const CoverCheck &fails = level.fails;
        // The dots depend on the full count of misses, not on how many sets are listed: 12 misses
        // show at most five sets and then "; ...".
        const QString misses = QStringLiteral("misses %1 of the %2 combinations of %3, the first: %4%5")
                                   .arg(grouped(fails.missed))
                                   .arg(grouped(fails.combinations))
                                   .arg(level.drawn)
                                   .arg(combinationsText(fails, check.numbers, Shown),
                                        fails.missed > Shown ? QStringLiteral("; ...") : QString());
        QString line;
        // A match of 0 means not even one number is assured, so there is no met guarantee to name.
        // With no combinations in `fails` there is no stronger guarantee to report on, and the
        // line ends at "met". Otherwise both are named, such as "2 if 3" met and "3 if 3" with its
        // misses.
        if (level.match == 0)
            line = QStringLiteral("\"1 if %1\" is not met: it %2").arg(level.drawn).arg(misses);
        else if (fails.combinations == 0)
            line = QStringLiteral("\"%1\": met").arg(guaranteeName({level.match, level.drawn}));
        else
            line =
                QStringLiteral("\"%1\": met; \"%2\" %3")
                    .arg(guaranteeName({level.match, level.drawn}), guaranteeName({fails.match, level.drawn}), misses);
        text += line + u'\n';
    }
    return text;
}

} // namespace pbz
