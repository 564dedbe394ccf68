#include "store/RuleEras.h"

#include <QStringList>

namespace pbz {

static_assert(DesignGame == Game{53, 42}, "the design's game is the 2002 era");
static_assert(std::is_sorted(RuleEras.begin(), RuleEras.end(),
                             [](const RuleEra &a, const RuleEra &b) {
                                 return std::array{a.year, a.month, a.day} < std::array{b.year, b.month, b.day};
                             }),
              "eras are listed oldest first");

bool RuleEra::isDrawingDay(const QDate &date) const
{
    const int day = date.dayOfWeek();
    return day == Qt::Wednesday || day == Qt::Saturday || (mondays && day == Qt::Monday);
}

QString RuleEra::drawingDaysText() const
{
    return mondays ? QStringLiteral("a Monday, Wednesday or Saturday") : QStringLiteral("a Wednesday or a Saturday");
}

const RuleEra *eraOf(const QDate &date)
{
    if (!date.isValid())
        return nullptr;
    const RuleEra *found = nullptr;
    for (const RuleEra &era : RuleEras) {
        if (date < era.firstDrawing())
            break;
        found = &era;
    }
    return found;
}

const RuleEra &storedEraOf(const QDate &date)
{
    const RuleEra *era = eraOf(date);
    return era ? *era : RuleEras.front();
}

QString ballsProblem(const std::array<int, 5> &whites, int powerBall, const Game &game)
{
    for (int k = 0; k < 5; ++k) {
        const int w = whites[k];
        if (w < 1 || w > game.whiteMax)
            return QStringLiteral("white ball %1 is %2, not a number from 1 to %3")
                .arg(k + 1)
                .arg(w)
                .arg(game.whiteMax);
        for (int j = 0; j < k; ++j)
            if (whites[j] == w)
                return QStringLiteral("white ball %1 repeats %2").arg(k + 1).arg(w);
    }
    if (powerBall < 1 || powerBall > game.powerMax)
        return QStringLiteral("the Powerball is %1, not a number from 1 to %2").arg(powerBall).arg(game.powerMax);
    return {};
}

bool fitsGame(const std::array<int, 5> &whites, int powerBall, const Game &game)
{
    for (int k = 0; k < 5; ++k) {
        if (whites[k] < 1 || whites[k] > game.whiteMax)
            return false;
        for (int j = 0; j < k; ++j)
            if (whites[j] == whites[k])
                return false;
    }
    return powerBall >= 1 && powerBall <= game.powerMax;
}

bool fitsEra(const Drawing &drawing)
{
    return drawing.gameDate.isValid() && drawing.gameDate > zeroDate() &&
           fitsGame(drawing.whites, drawing.powerBall, storedEraOf(drawing.gameDate).game);
}

namespace {

QDate dateOf(const int (&ymd)[3])
{
    return QDate(ymd[0], ymd[1], ymd[2]);
}

} // namespace

QDate powerPlayFirstDrawing()
{
    return dateOf(PowerPlayFirst);
}

QDate doublePlayFirstDrawing()
{
    return dateOf(DoublePlayFirst);
}

bool powerPlaySold(const QDate &date)
{
    return date.isValid() && date >= powerPlayFirstDrawing();
}

bool multiplierDrawn(const QDate &date)
{
    return powerPlaySold(date) && !(date >= dateOf(NoMultiplierFirst) && date <= dateOf(NoMultiplierLast));
}

bool doublePlaySold(const QDate &date)
{
    return date.isValid() && date >= doublePlayFirstDrawing();
}

bool isPowerPlayMultiplier(int multiplier, const QDate &date)
{
    if (!multiplierDrawn(date))
        return false;
    if (multiplier == 1)
        return date <= dateOf(OneXLast);
    if (multiplier == 10)
        return date >= dateOf(TenXFirst);
    return multiplier >= 2 && multiplier <= 5;
}

QString multipliersText(const QDate &date)
{
    QStringList drawn;
    for (int m : {1, 2, 3, 4, 5, 10})
        if (isPowerPlayMultiplier(m, date))
            drawn << QString::number(m);
    if (drawn.size() < 2)
        return drawn.join(QString());
    const QString last = drawn.takeLast();
    return drawn.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString multiplierProblem(const QString &value, const QDate &date)
{
    const QString day = date.toString(Qt::ISODate);
    if (!powerPlaySold(date))
        return QStringLiteral("a Power Play multiplier is given for %1, before Power Play began on %2")
            .arg(day, powerPlayFirstDrawing().toString(Qt::ISODate));
    if (!multiplierDrawn(date))
        return QStringLiteral("a Power Play multiplier is given for %1, but none was drawn from %2 to %3")
            .arg(day, dateOf(NoMultiplierFirst).toString(Qt::ISODate), dateOf(NoMultiplierLast).toString(Qt::ISODate));
    bool whole = false;
    const int multiplier = value.toInt(&whole);
    if (whole && isPowerPlayMultiplier(multiplier, date))
        return {};
    if (whole && multiplier == 1)
        return QStringLiteral("the Power Play multiplier is 1, but 1x was drawn only from %1 to %2")
            .arg(powerPlayFirstDrawing().toString(Qt::ISODate), dateOf(OneXLast).toString(Qt::ISODate));
    if (whole && multiplier == 10)
        return QStringLiteral("the Power Play multiplier is 10, but 10x was first drawn on %1")
            .arg(dateOf(TenXFirst).toString(Qt::ISODate));
    return QStringLiteral("the Power Play multiplier is %1, not one of %2").arg(value, multipliersText(date));
}

QString addOnsProblem(const Drawing &drawing)
{
    const DrawingAddOns &a = drawing.addOns;
    const QDate &date = drawing.gameDate;
    if (a.powerPlay != 0)
        if (QString problem = multiplierProblem(QString::number(a.powerPlay), date); !problem.isEmpty())
            return problem;
    if (a.doublePlay) {
        if (!doublePlaySold(date))
            return QStringLiteral("Double Play numbers are given for %1, before Double Play began on %2")
                .arg(date.toString(Qt::ISODate), doublePlayFirstDrawing().toString(Qt::ISODate));
        if (const QString problem = ballsProblem(a.doublePlay->whites, a.doublePlay->powerBall, storedEraOf(date).game);
            !problem.isEmpty())
            return QStringLiteral("in the Double Play drawing, ") + problem;
    }
    return {};
}

Game gameOf(const QDate &latest)
{
    return latest.isValid() ? storedEraOf(latest).game : DesignGame;
}

} // namespace pbz
