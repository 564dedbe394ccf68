#include "cli/ValueCommand.h"

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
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
        {QStringLiteral("baseParts"), QJsonObject{{QStringLiteral("fixedPrizes"), v.fixedReturn},
                                                  {QStringLiteral("fixedPrizesBeforeTax"), v.fixedFaceValue},
                                                  {QStringLiteral("jackpot"), v.jackpotReturn}}},
        {QStringLiteral("parts"), QJsonObject{{QStringLiteral("base"), partJson(v.base)},
                                              {QStringLiteral("powerPlay"), partJson(v.powerPlay)},
                                              {QStringLiteral("doublePlay"), partJson(v.doublePlay)},
                                              {QStringLiteral("whole"), partJson(v.whole)}}},
        {QStringLiteral("breakEven"), QJsonObject{{QStringLiteral("base"), breakEvenJson(v.baseBreakEven)},
                                                  {QStringLiteral("whole"), breakEvenJson(v.wholeBreakEven)}}},
        {QStringLiteral("assumptions"), assumptions},
    };
}

// A value refused by the check that the window uses too, blamed on its option.
int tellOptionError(QIODevice &err, const QString &option, const QString &message)
{
    return tellUsageError(err, QStringLiteral("--%1: %2").arg(option, message));
}

} // namespace

int runValueCommand(const QString &database, const ValueArguments &a, QIODevice &out, QIODevice &err)
{
    if (!a.jackpot)
        return tellUsageError(err, QStringLiteral("value needs the advertised jackpot: --jackpot DOLLARS, such as "
                                                  "--jackpot 500000000"));
    TicketValueInputs inputs;
    QString error;
    const QLocale c = QLocale::c();
    const std::optional<double> jackpot = readJackpot(*a.jackpot, c, &error);
    if (!jackpot)
        return tellOptionError(err, QStringLiteral("jackpot"), error);
    inputs.jackpot = *jackpot;
    if (a.cash) {
        inputs.cashValue = readCashValue(*a.cash, c, &error);
        if (!inputs.cashValue)
            return tellOptionError(err, QStringLiteral("cash"), error);
    }
    if (a.sales) {
        inputs.ticketsSold = readTicketsSold(*a.sales, c, &error);
        if (!inputs.ticketsSold)
            return tellOptionError(err, QStringLiteral("sales"), error);
    }
    if (a.tax) {
        const std::optional<double> rate = readTaxRate(*a.tax, &error);
        if (!rate)
            return tellOptionError(err, QStringLiteral("tax"), error);
        inputs.taxRate = *rate;
    }
    // The one fault between inputs: a cash value above the jackpot.
    if (const QString fault = ticketValueInputError(inputs); !fault.isEmpty())
        return tellOptionError(err, QStringLiteral("cash"), fault);

    // The ranges of the current game: the latest stored drawing's, or the design's while
    // the database is empty.
    DrawingHistory history;
    if (!readHistory(database, &history, err))
        return 1;
    inputs.whiteRange = history.currentGame().whiteMax;
    inputs.powerRange = history.currentGame().powerMax;
    inputs.prizes = loadPrizes(err);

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
