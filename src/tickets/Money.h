#pragma once

#include <QString>

namespace pbz {

// An amount in dollars: "$4", "$1,000,000", "-$6,522", "$2.50" (cents only when there are any).
QString dollarText(double amount);

} // namespace pbz
