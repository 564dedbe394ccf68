#include "entry/EntryChecks.h"

#include "store/WholeNumber.h"

#include "services/TextFormat.h"

#include <QRegularExpression>
#include <cmath>

namespace pbz {

namespace {

bool inRange(const std::optional<double> &value, int high)
{
    return value && *value >= 1 && *value <= high;
}

} // namespace

std::optional<double> readBoxNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int boxWholeNumber(const QString &text)
{
    return static_cast<int>(std::lround(readBoxNumber(text).value_or(0)));
}

QString boxRangeMessage(int box, const Game &game)
{
    // The first four have two spaces after the colon, the fifth one.
    if (box < 5)
        return QStringLiteral("Ball # %1:%2Only Numbers from 1 - %3 are allowed!")
            .arg(box + 1)
            .arg(box < 4 ? QStringLiteral("  ") : QStringLiteral(" "))
            .arg(game.whiteMax);
    return QStringLiteral("PowerBall: Only PowerBall Numbers from 1 - %1 are allowed!").arg(game.powerMax);
}

QString duplicateNumberMessage()
{
    return QStringLiteral("You entered a duplicate number - please correct the error");
}

EntryCheck checkEntryBoxes(const EntryTexts &texts, const QDate &date)
{
    const RuleEra *era = eraOf(date);
    return checkEntryBoxes(texts, era ? era->game : DesignGame);
}

EntryCheck checkEntryBoxes(const EntryTexts &texts, const Game &game)
{
    EntryCheck check;
    for (int box = 0; box < 6; ++box) {
        if (!inRange(readBoxNumber(texts[box]), box < 5 ? game.whiteMax : game.powerMax)) {
            check.problem = EntryCheck::Problem::Range;
            check.box = box;
            check.message = boxRangeMessage(box, game);
            return check;
        }
    }
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            if (boxWholeNumber(texts[i]) == boxWholeNumber(texts[j])) {
                check.problem = EntryCheck::Problem::Duplicate;
                check.message = duplicateNumberMessage();
                return check;
            }
        }
    }
    return check;
}

Drawing entryDrawing(const QDate &date, const EntryTexts &texts)
{
    Drawing drawing;
    drawing.gameDate = date;
    for (int k = 0; k < 5; ++k)
        drawing.whites[k] = boxWholeNumber(texts[k]);
    drawing.powerBall = boxWholeNumber(texts[5]);
    return drawing;
}

QString entryConfirmationText(const EntryTexts &texts, const QDate &date, const QLocale &locale)
{
    return QStringLiteral("The drawing of ") + texts[0] + QLatin1Char('-') + texts[1] + QLatin1Char('-') + texts[2] +
           QLatin1Char('-') + texts[3] + QLatin1Char('-') + texts[4] + QStringLiteral(" PB") + QLatin1Char('-') +
           texts[5] + QStringLiteral("  for ") + shortDateText(date, locale) + QStringLiteral(" has been added") +
           QStringLiteral("\r\r") + QStringLiteral("Would you like to enter another drawing result?");
}

AddOnCheck checkAddOnBoxes(const AddOnTexts &texts, const QDate &date)
{
    AddOnCheck check;
    const auto refuse = [&](int box, const QString &message) {
        check.box = box;
        check.message = message;
        check.addOns = {};
        return check;
    };
    const Game game = storedEraOf(date).game;
    if (!texts[0].trimmed().isEmpty()) {
        const auto multiplier = parseWholeNumber(texts[0]);
        if (!multiplierDrawn(date))
            return refuse(0, QStringLiteral("Power Play: no multiplier was drawn on %1").arg(shortDateText(date)));
        if (!multiplier || !isPowerPlayMultiplier(*multiplier, date))
            return refuse(
                0, QStringLiteral("Power Play: Only the multipliers %1 are allowed!").arg(multipliersText(date)));
        check.addOns.powerPlay = *multiplier;
    }
    int given = 0;
    for (int k = 1; k < 7; ++k)
        given += texts[k].trimmed().isEmpty() ? 0 : 1;
    if (given == 0)
        return check;
    if (!doublePlaySold(date))
        return refuse(
            1, QStringLiteral("Double Play: it was first drawn on %1").arg(shortDateText(doublePlayFirstDrawing())));
    DoublePlayNumbers dp;
    for (int k = 1; k < 7; ++k) {
        const auto n = parseWholeNumber(texts[k]);
        const int max = k < 6 ? game.whiteMax : game.powerMax;
        if (!n || *n < 1 || *n > max)
            return refuse(
                k, k < 6
                       ? QStringLiteral("Double Play Ball # %1: Only Numbers from 1 - %2 are allowed!").arg(k).arg(max)
                       : QStringLiteral("Double Play PowerBall: Only PowerBall Numbers from 1 - %1 are "
                                        "allowed!")
                             .arg(max));
        (k < 6 ? dp.whites[k - 1] : dp.powerBall) = *n;
    }
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (dp.whites[i] == dp.whites[j])
                return refuse(j + 1, QStringLiteral("You entered a duplicate Double Play number - please correct the "
                                                    "error"));
    check.addOns.doublePlay = dp;
    return check;
}

QString addOnConfirmationText(const DrawingAddOns &addOns)
{
    QStringList parts;
    if (addOns.powerPlay != 0)
        parts << QStringLiteral("Power Play %1x").arg(addOns.powerPlay);
    if (const auto &dp = addOns.doublePlay) {
        QStringList whites;
        for (int w : dp->whites)
            whites << QString::number(w);
        parts << QStringLiteral("Double Play %1 PB-%2").arg(whites.join(u'-')).arg(dp->powerBall);
    }
    return parts.isEmpty() ? QString() : QStringLiteral("\r") + parts.join(QStringLiteral(", "));
}

} // namespace pbz
