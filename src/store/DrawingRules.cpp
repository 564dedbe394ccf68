#include "store/DrawingRules.h"

namespace pbz {

DateVerdict checkDrawingDate(const QDate &date, const QDate &today)
{
    if (date > today)
        return DateVerdict::Future;
    const int day = date.dayOfWeek();
    if (day != Qt::Wednesday && day != Qt::Saturday)
        return DateVerdict::NotDrawingDay;
    return DateVerdict::Accepted;
}

QString dateRefusalMessage(DateVerdict verdict)
{
    switch (verdict) {
    case DateVerdict::Future:
        return QStringLiteral("Drawing Date must be today or earlier!");
    case DateVerdict::NotDrawingDay:
        return QStringLiteral("You chose a date that wasn't a Wednesday or a Saturday\r\n"
                              "      Please Click on the correct date in the calendar");
    case DateVerdict::Accepted:
        break;
    }
    return {};
}

QString drawingProblem(const Drawing &drawing, const QDate &today)
{
    if (!drawing.gameDate.isValid())
        return QStringLiteral("the date is not a valid date");
    switch (checkDrawingDate(drawing.gameDate, today)) {
    case DateVerdict::Future:
        return QStringLiteral("the date %1 is later than today").arg(drawing.gameDate.toString(Qt::ISODate));
    case DateVerdict::NotDrawingDay:
        return QStringLiteral("the date %1 is not a Wednesday or a Saturday")
            .arg(drawing.gameDate.toString(Qt::ISODate));
    case DateVerdict::Accepted:
        break;
    }
    for (int k = 0; k < 5; ++k) {
        const int w = drawing.whites[k];
        if (w < 1 || w > 53)
            return QStringLiteral("white ball %1 is %2, not a number from 1 to 53").arg(k + 1).arg(w);
        for (int j = 0; j < k; ++j)
            if (drawing.whites[j] == w)
                return QStringLiteral("white ball %1 repeats %2").arg(k + 1).arg(w);
    }
    if (drawing.powerBall < 1 || drawing.powerBall > 42)
        return QStringLiteral("the Powerball is %1, not a number from 1 to 42").arg(drawing.powerBall);
    return {};
}

} // namespace pbz
