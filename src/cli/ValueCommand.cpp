#include "cli/ValueCommand.h"

#include "cli/CommandOutput.h"
#include "cli/SubcommandTable.h"
#include "cli/TicketCommands.h"
#include "services/TextFormat.h"
#include "tickets/TicketValue.h"
#include "tickets/TicketValueText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pbz {

namespace {

QJsonObject partJson(const PartValue &part)
{
    return QJsonObject{{QStringLiteral("price"), part.price},
                       {QStringLiteral("expectedReturn"), part.expectedReturn},
                       {QStringLiteral("expectedNet"), part.net()}};
}

QJsonObject breakEvenJson(const BreakEven &b)
{
    return QJsonObject{
        {QStringLiteral("jackpot"), b.jackpot ? QJsonValue(*b.jackpot) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("limit"), b.limit ? QJsonValue(*b.limit) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("reason"), b.jackpot ? QJsonValue(QJsonValue::Null) : QJsonValue(b.sentence)},
        {QStringLiteral("text"), b.sentence},
    };
}

QJsonObject valueJson(const TicketValue &v)
{
    const TicketValueInputs &in = v.inputs;
    QJsonArray assumptions;
    for (const QString &sentence : v.assumptions)
        assumptions.append(sentence);
    return QJsonObject{
        {QStringLiteral("whiteMax"), in.whiteRange},
        {QStringLiteral("powerMax"), in.powerRange},
        {QStringLiteral("inputs"),
         QJsonObject{
             {QStringLiteral("jackpot"), in.jackpot},
             {QStringLiteral("cashValue"), v.cashValue},
             {QStringLiteral("cashValueEstimated"), v.cashEstimated},
             {QStringLiteral("cashRatio"), v.cashRatio},
             {QStringLiteral("ticketsSold"), v.ticketsSold},
             {QStringLiteral("ticketsSoldEstimated"), v.salesEstimated},
             {QStringLiteral("taxRate"), in.taxRate},
             {QStringLiteral("taxFreePrizeLimit"), TaxFreePrizeLimit},
             {QStringLiteral("ticketPrice"), in.prizes.ticketPrice},
             {QStringLiteral("addOnPrice"), AddOnPrice},
         }},
        {QStringLiteral("jackpotOdds"), 1 / v.jackpotChance},
        {QStringLiteral("jackpotAfterTax"), v.jackpotAfterTax},
        {QStringLiteral("otherWinnersExpected"), v.otherWinners},
        {QStringLiteral("shareFactor"), v.shareFactor},
        {QStringLiteral("jackpotShare"), v.jackpotShare},
        {QStringLiteral("tenTimesInPlay"), v.tenTimesInPlay},
        {QStringLiteral("parts"), QJsonObject{{QStringLiteral("base"), partJson(v.base)},
                                              {QStringLiteral("powerPlay"), partJson(v.powerPlay)},
                                              {QStringLiteral("doublePlay"), partJson(v.doublePlay)},
                                              {QStringLiteral("whole"), partJson(v.whole)}}},
        {QStringLiteral("breakEven"), QJsonObject{{QStringLiteral("base"), breakEvenJson(v.baseBreakEven)},
                                                  {QStringLiteral("whole"), breakEvenJson(v.wholeBreakEven)}}},
        {QStringLiteral("assumptions"), assumptions},
    };
}

// An amount of dollars within the program's range, or the message for it.
std::optional<double> dollarOption(const QString &option, const QString &text, QString *error)
{
    const std::optional<double> amount = parseDollarAmount(text, QLocale::c());
    if (!amount || !isDollarAmount(*amount)) {
        *error = QStringLiteral("--%1 needs an amount of dollars from %2, such as 500000000 or $500,000,000 "
                                "(found \"%3\")")
                     .arg(option, dollarRangeText(), text);
        return std::nullopt;
    }
    return amount;
}

} // namespace

int runValueCommand(const QString &database, const ValueArguments &a, QIODevice &out, QIODevice &err)
{
    if (!a.jackpot)
        return tellUsageError(err, QStringLiteral("value needs the advertised jackpot: --jackpot DOLLARS, such as "
                                                  "--jackpot 500000000"));
    TicketValueInputs inputs;
    QString error;
    const std::optional<double> jackpot = dollarOption(QStringLiteral("jackpot"), *a.jackpot, &error);
    if (!jackpot)
        return tellUsageError(err, error);
    if (*jackpot <= 0)
        return tellUsageError(
            err, QStringLiteral("--jackpot needs an amount of more than $0 (found \"%1\")").arg(*a.jackpot));
    inputs.jackpot = *jackpot;
    if (a.cash) {
        inputs.cashValue = dollarOption(QStringLiteral("cash"), *a.cash, &error);
        if (!inputs.cashValue)
            return tellUsageError(err, error);
        if (*inputs.cashValue > inputs.jackpot)
            return tellUsageError(err, QStringLiteral("--cash %1 is more than the advertised jackpot %2: the cash "
                                                      "value is the smaller lump sum paid instead of the annuity")
                                           .arg(*a.cash, *a.jackpot));
    }
    if (a.sales) {
        inputs.ticketsSold = parseTicketCount(*a.sales, QLocale::c());
        if (!inputs.ticketsSold)
            return tellUsageError(err, QStringLiteral("--sales needs a whole number of tickets from 0 to %1, such "
                                                      "as 150000000 (found \"%2\")")
                                           .arg(ticketCountText(MaxTicketsSold), *a.sales));
    }
    if (a.tax) {
        const std::optional<double> rate = parseTaxRate(*a.tax);
        if (!rate)
            return tellUsageError(err, QStringLiteral("--tax needs a rate from 0 to 100%, such as 37, 37% or 0.37 "
                                                      "(found \"%1\")")
                                           .arg(*a.tax));
        inputs.taxRate = *rate;
    }

    // The ranges of the current game: the latest stored drawing's, or the design's while
    // the database is empty.
    DrawingHistory history;
    if (!readHistory(database, &history, err))
        return 1;
    inputs.whiteRange = history.currentGame().whiteMax;
    inputs.powerRange = history.currentGame().powerMax;
    inputs.prizes = loadPrizes(err);
    if (const QString fault = ticketValueInputError(inputs); !fault.isEmpty()) {
        tellError(err, fault);
        return 1;
    }

    const TicketValue value = ticketValue(inputs);
    if (a.json)
        out.write(QJsonDocument(valueJson(value)).toJson(QJsonDocument::Indented));
    else
        out.write(ticketValueText(ticketValueView(value)).toUtf8());
    return 0;
}

namespace {

QString checkValue(const SubcommandArguments &arguments)
{
    return noArgumentsProblem(QStringLiteral("value"), arguments);
}

int runValue(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    ValueArguments a;
    a.jackpot = arguments.optionalValue(QStringLiteral("jackpot"));
    a.cash = arguments.optionalValue(QStringLiteral("cash"));
    a.sales = arguments.optionalValue(QStringLiteral("sales"));
    a.tax = arguments.optionalValue(QStringLiteral("tax"));
    a.json = arguments.isSet(QStringLiteral("json"));
    return runValueCommand(c.database, a, c.out, c.err);
}

} // namespace

Subcommand valueCommand()
{
    Subcommand command;
    command.name = QStringLiteral("value");
    command.usage = {
        QStringLiteral("value --jackpot DOLLARS [--cash DOLLARS] [--sales TICKETS] [--tax RATE] [--json]")};
    command.summary = QStringLiteral(
        "What the base ticket, Power Play, Double Play and the whole ticket return on average at that jackpot, after "
        "tax and shared jackpots, the jackpot at which they would pay their price, and the assumptions.");
    command.options = {
        {QStringLiteral("jackpot"), QStringLiteral("DOLLARS"), QStringLiteral("The advertised jackpot in dollars.")},
        {QStringLiteral("cash"), QStringLiteral("DOLLARS"),
         QStringLiteral("The jackpot's cash value in dollars (default: estimated at 45% of the advertised "
                        "jackpot).")},
        {QStringLiteral("sales"), QStringLiteral("TICKETS"),
         QStringLiteral("The tickets sold for the drawing (default: estimated from the jackpot).")},
        {QStringLiteral("tax"), QStringLiteral("RATE"),
         QStringLiteral("The tax rate on the jackpot and every prize above $600 (default 37%): 37% or 37 for 37 "
                        "percent; a number below 1, such as 0.37, is a fraction.")},
        jsonOption(),
    };
    command.check = checkValue;
    command.run = runValue;
    return command;
}

} // namespace pbz
