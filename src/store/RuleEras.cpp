#include "store/RuleEras.h"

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

Game gameOf(const QDate &latest)
{
    return latest.isValid() ? storedEraOf(latest).game : DesignGame;
}

} // namespace pbz
