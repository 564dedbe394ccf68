#pragma once

#include "store/Drawing.h"

#include <QDate>
#include <QString>

namespace pbz {

// The rules every stored drawing must meet, shared by the entry dialog and the import.

enum class DateVerdict { Accepted, Future, NotDrawingDay };

// Today or earlier, and a Wednesday or a Saturday; a future date is refused as such
// whatever its weekday.
DateVerdict checkDrawingDate(const QDate &date, const QDate &today);

// The message for a refused date (empty for Accepted).
QString dateRefusalMessage(DateVerdict verdict);

// Why a drawing may not be stored: the date rule, whites 1 to 53 and all different,
// Powerball 1 to 42. Empty when the drawing is acceptable.
QString drawingProblem(const Drawing &drawing, const QDate &today);

} // namespace pbz
