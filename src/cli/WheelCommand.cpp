#include "cli/WheelCommand.h"

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "stats/PrizeTiers.h"
#include "store/SaveTarget.h"
#include "wheels/Wheel.h"
#include "wheels/WheelText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

constexpr double MaxTimeLimitSeconds = 3600;

QJsonArray jsonNumbers(const QVector<int> &numbers)
{
    QJsonArray array;
    for (const int n : numbers)
        array.append(n);
    return array;
}

QJsonValue jsonCount(qint64 n)
{
    return n > 0 ? QJsonValue(static_cast<double>(n)) : QJsonValue(QJsonValue::Null);
}

void writeJson(QIODevice &out, const QJsonObject &root)
{
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// Whole numbers, or the first text that is not one.
std::optional<QVector<int>> wholeNumbers(const QStringList &texts, QString *bad)
{
    QVector<int> numbers;
    for (const QString &text : texts) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok) {
            *bad = text;
            return std::nullopt;
        }
        numbers.push_back(n);
    }
    return numbers;
}

QJsonObject wheelJson(const Wheel &wheel, const WheelRequest &request, const WheelPrice &price)
{
    QJsonArray tickets;
    for (const WheelTicket &t : wheel.tickets)
        tickets.append(QJsonObject{
            {QStringLiteral("whites"), jsonNumbers(QVector<int>(t.whites.begin(), t.whites.end()))},
            {QStringLiteral("powerBall"), t.powerBall > 0 ? QJsonValue(t.powerBall) : QJsonValue(QJsonValue::Null)}});
    const QString lowerBoundKind = wheel.lowerBound == 0 ? QString()
                                   : wheel.schonheim     ? QStringLiteral("Schönheim")
                                                         : QStringLiteral("numbers left off");
    return QJsonObject{
        {QStringLiteral("numbers"), jsonNumbers(wheel.numbers)},
        {QStringLiteral("guarantee"), QJsonObject{{QStringLiteral("match"), wheel.guarantee.match},
                                                  {QStringLiteral("drawn"), wheel.guarantee.drawn},
                                                  {QStringLiteral("text"), guaranteeSentence(wheel)}}},
        {QStringLiteral("powerBalls"), jsonNumbers(wheel.powerBalls)},
        {QStringLiteral("powerBallText"), powerBallSentence(wheel)},
        {QStringLiteral("ticketCount"), static_cast<int>(wheel.tickets.size())},
        {QStringLiteral("tickets"), tickets},
        {QStringLiteral("lowerBound"), jsonCount(wheel.lowerBound)},
        {QStringLiteral("lowerBoundKind"),
         lowerBoundKind.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lowerBoundKind)},
        {QStringLiteral("keys"), jsonNumbers(wheel.keys)},
        {QStringLiteral("bestKnown"), jsonCount(wheel.bestKnown)},
        {QStringLiteral("bestKnownSource"),
         wheel.bestKnown > 0 ? QJsonValue(wheel.bestKnownSource) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("bestKnownOptimal"), wheel.bestKnown > 0 && wheel.bestKnownOptimal},
        {QStringLiteral("conditionOdds"),
         wheel.conditionOdds > 0 ? QJsonValue(wheel.conditionOdds) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("conditionText"), conditionSentence(wheel)},
        {QStringLiteral("cancelled"), wheel.cancelled},
        {QStringLiteral("checked"), checkedPhrase(wheel)},
        {QStringLiteral("combinations"), static_cast<double>(wheel.check.combinations)},
        {QStringLiteral("missed"), static_cast<double>(wheel.check.missed)},
        {QStringLiteral("checkSeconds"), wheel.checkSeconds},
        {QStringLiteral("searchSeconds"), wheel.searchSeconds},
        {QStringLiteral("seed"), QString::number(request.seed)},
        {QStringLiteral("timeLimitSeconds"), request.timeLimitMs / 1000.0},
        {QStringLiteral("ticketPrice"), price.ticket},
        {QStringLiteral("powerPlay"), price.powerPlay},
        {QStringLiteral("doublePlay"), price.doublePlay},
        {QStringLiteral("pricePerTicket"), price.perTicket()},
        {QStringLiteral("cost"), price.perTicket() * static_cast<double>(wheel.tickets.size())},
        {QStringLiteral("costText"), costSentence(static_cast<int>(wheel.tickets.size()), price)},
        {QStringLiteral("note"), wheelHonestySentence()},
    };
}

int runCheck(const WheelArguments &a, QIODevice &out, QIODevice &err)
{
    if (!a.numbers.isEmpty() || a.guarantee || a.powerBalls || a.keys || a.timeLimit || a.seed || a.powerPlay ||
        a.doublePlay)
        return tellUsageError(err, QStringLiteral("wheel --check FILE takes no numbers, --guarantee, --power-ball, "
                                                  "--key, --time-limit, --seed, --power-play or --double-play"));
    const QString path = *a.checkFile;
    QByteArray contents;
    QString error;
    if (!readUserFile(path, MaxTicketFileBytes, &contents, &error))
        return tellUsageError(err,
                              QStringLiteral("the tickets file %1 could not be read: %2").arg(quotedPath(path), error));
    const auto tickets = readTicketFile(contents, &error);
    if (!tickets)
        return tellUsageError(err, QStringLiteral("the tickets file %1: %2").arg(quotedPath(path), error));
    const auto check = checkTicketSet(*tickets, &error);
    if (!check)
        return tellUsageError(err, QStringLiteral("the tickets file %1: %2").arg(quotedPath(path), error));

    if (!a.json) {
        out.write(ticketSetText(*check).toUtf8());
        return 0;
    }
    QJsonArray levels;
    for (const GuaranteeLevel &level : check->levels) {
        QJsonObject entry{{QStringLiteral("drawn"), level.drawn}, {QStringLiteral("match"), level.match}};
        if (level.fails.combinations > 0) {
            QJsonArray first;
            for (const PointSet s : level.fails.firstMissed)
                first.append(jsonNumbers(numbersOf(s, check->numbers)));
            entry[QStringLiteral("next")] =
                QJsonObject{{QStringLiteral("match"), level.fails.match},
                            {QStringLiteral("combinations"), static_cast<double>(level.fails.combinations)},
                            {QStringLiteral("missed"), static_cast<double>(level.fails.missed)},
                            {QStringLiteral("firstMissed"), first}};
        }
        levels.append(entry);
    }
    writeJson(out, QJsonObject{{QStringLiteral("tickets"), check->tickets},
                               {QStringLiteral("numbers"), jsonNumbers(check->numbers)},
                               {QStringLiteral("guarantees"), levels},
                               {QStringLiteral("checkSeconds"), check->seconds}});
    return 0;
}

} // namespace

int runWheelCommand(const QString &database, const WheelArguments &a, QIODevice &out, QIODevice &err)
{
    if (a.checkFile)
        return runCheck(a, out, err);

    WheelRequest request;
    QString bad;
    const auto numbers = wholeNumbers(a.numbers, &bad);
    if (!numbers)
        return tellUsageError(err, QStringLiteral("the white number \"%1\" is not a whole number").arg(bad));
    request.numbers = *numbers;
    if (request.numbers.size() < MinWheelNumbers || request.numbers.size() > MaxWheelNumbers)
        return tellUsageError(err, QStringLiteral("wheel needs %1 to %2 white numbers (found %3)")
                                       .arg(MinWheelNumbers)
                                       .arg(MaxWheelNumbers)
                                       .arg(request.numbers.size()));
    if (!a.guarantee)
        return tellUsageError(err, QStringLiteral("wheel needs a guarantee: --guarantee T/M, such as 3/3"));
    QString error;
    const auto guarantee = parseWheelGuarantee(*a.guarantee, &error);
    if (!guarantee)
        return tellUsageError(err, error);
    request.guarantee = *guarantee;
    if (a.powerBalls) {
        const auto powerBalls = wholeNumbers(a.powerBalls->split(u','), &bad);
        if (!powerBalls)
            return tellUsageError(err, QStringLiteral("--power-ball needs whole numbers separated by commas, such as "
                                                      "7 or 7,12 (found \"%1\")")
                                           .arg(*a.powerBalls));
        if (std::any_of(powerBalls->begin(), powerBalls->end(), [](int p) { return p < 1; }))
            return tellUsageError(err, QStringLiteral("--power-ball needs Powerball numbers from 1 on, such as 7 or "
                                                      "7,12 (found \"%1\")")
                                           .arg(*a.powerBalls));
        request.powerBalls = *powerBalls;
    }
    if (a.keys) {
        const auto keys = wholeNumbers(a.keys->split(u','), &bad);
        if (!keys)
            return tellUsageError(err, QStringLiteral("--key needs white numbers of yours separated by commas, such "
                                                      "as 7 or 7,21 (found \"%1\")")
                                           .arg(*a.keys));
        request.keys = *keys;
    }
    if (a.timeLimit) {
        bool ok = false;
        const double seconds = a.timeLimit->toDouble(&ok);
        if (!ok || !(seconds >= 0.1 && seconds <= MaxTimeLimitSeconds))
            return tellUsageError(err, QStringLiteral("--time-limit needs a number of seconds from 0.1 to %1 "
                                                      "(found \"%2\")")
                                           .arg(MaxTimeLimitSeconds)
                                           .arg(*a.timeLimit));
        request.timeLimitMs = static_cast<int>(std::lround(seconds * 1000));
    }
    request.seed = a.seed.value_or(1);
    request.threads = std::max(1, QThread::idealThreadCount());

    DrawingHistory history;
    if (!readHistory(database, &history, err))
        return 1;
    request.whiteMax = history.currentGame().whiteMax;
    if (const QString fault = wheelRequestError(request, history.currentGame()); !fault.isEmpty())
        return tellUsageError(err, fault);

    const WheelBuild build = buildWheel(request);
    if (build.status != WheelStatus::Built) {
        tellError(err, build.error.isEmpty() ? QStringLiteral("no wheel was built") : build.error);
        return 1;
    }
    const WheelPrice price(PrizeTable::load().ticketPrice, a.powerPlay, a.doublePlay);
    if (a.json)
        writeJson(out, wheelJson(build.wheel, request, price));
    else
        out.write(wheelText(build.wheel, price).toUtf8());
    return 0;
}

namespace {

// The wheel checks its numbers and options itself when it runs, but for --seed.
QString checkWheel(const SubcommandArguments &arguments)
{
    return seedProblem(arguments);
}

int runWheel(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    WheelArguments a;
    a.numbers = arguments.positional();
    a.guarantee = arguments.optionalValue(QStringLiteral("guarantee"));
    a.powerBalls = arguments.optionalValue(QStringLiteral("power-ball"));
    a.keys = arguments.optionalValue(QStringLiteral("key"));
    a.timeLimit = arguments.optionalValue(QStringLiteral("time-limit"));
    a.checkFile = arguments.optionalValue(QStringLiteral("check"));
    if (arguments.isSet(QStringLiteral("seed")))
        a.seed = seedOr(arguments, 0);
    a.powerPlay = arguments.isSet(QStringLiteral("power-play"));
    a.doublePlay = arguments.isSet(QStringLiteral("double-play"));
    a.json = arguments.isSet(QStringLiteral("json"));
    return runWheelCommand(c.database, a, c.out, c.err);
}

} // namespace

Subcommand wheelCommand()
{
    Subcommand command;
    command.name = QStringLiteral("wheel");
    command.usage = {QStringLiteral("wheel N1 ... Nv --guarantee T/M [--power-ball P[,P...]] [--key N[,N...]] "
                                    "[--seed N] [--time-limit SECONDS] [--power-play] [--double-play] [--json]"),
                     QStringLiteral("wheel --check FILE [--json]")};
    command.summary = QStringLiteral(
        "The fewest tickets found for 6 to 30 white numbers such that if M of the drawn white numbers are among "
        "them, a ticket holds T; checked against every combination of M of the numbers. With --check: the "
        "guarantees the tickets of FILE meet for the numbers they use.");
    command.options = {
        {QStringLiteral("guarantee"), QStringLiteral("T/M"),
         QStringLiteral("\"T if M\": if M of the drawn white numbers are among yours, a ticket holds T of them (1 "
                        "<= T <= M <= 5).")},
        {QStringLiteral("power-ball"), QStringLiteral("P[,P...]"),
         QStringLiteral("The Powerball of every ticket, or several spread over the tickets.")},
        {QStringLiteral("key"), QStringLiteral("N[,N...]"),
         QStringLiteral("Key numbers of yours on every ticket (fewer than T); the guarantee then holds when they "
                        "are drawn.")},
        seedOption(QStringLiteral("The seed of the search (default 1).")),
        {QStringLiteral("time-limit"), QStringLiteral("SECONDS"),
         QStringLiteral("How long to search for fewer tickets (default 5 seconds; longer keeps improving).")},
        {QStringLiteral("power-play"), QString(), QStringLiteral("The cost with Power Play.")},
        {QStringLiteral("double-play"), QString(), QStringLiteral("The cost with Double Play.")},
        {QStringLiteral("check"), QStringLiteral("FILE"),
         QStringLiteral("The guarantees the tickets of FILE (one a line) meet.")},
        jsonOption(),
    };
    command.check = checkWheel;
    command.run = runWheel;
    return command;
}

} // namespace pbz
