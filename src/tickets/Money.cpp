#include "tickets/Money.h"

#include <QLocale>
#include <cmath>

namespace pbz {

QString dollarText(double amount)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const double cents = std::round(std::fabs(amount) * 100);
    const bool whole = std::fmod(cents, 100) == 0;
    const QString digits = us.toString(cents / 100, 'f', whole ? 0 : 2);
    return (amount < 0 && cents > 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

} // namespace pbz
