#include "services/ProgramSettings.h"
#include "stats/PrizeTiers.h"
#include "support/SettingsScope.h"
#include "update/ResultsSources.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

// Every key the program writes is a row of the one table, and what it falls back to is
// that row's default.
TEST(ProgramSettings, EveryKeptKeyIsARowOfTheTableWithItsDefault)
{
    SettingsScope scope;
    QSet<QString> keys;
    for (const SettingRow &row : settingsTable()) {
        EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
        keys.insert(row.key);
    }

    PrizeTable().save();
    for (const QString &key : programSettings().allKeys())
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();

    const PrizeTable defaults;
    EXPECT_EQ(defaults.prize(PrizeTier::Five), settingValue(QStringLiteral("prizes/tier1")).toDouble());
    EXPECT_EQ(defaults.doublePlayPrize(PrizeTier::PowerOnly),
              settingValue(QStringLiteral("prizes/doublePlay8")).toDouble());
    EXPECT_EQ(defaults.ticketPrice, 2);
    EXPECT_FALSE(defaults.jackpot);
    EXPECT_EQ(defaultResultsSources().size(), 2);
    EXPECT_FALSE(checkAtStartSetting());

    // A kept value stands for the default.
    programSettings().setValue(QStringLiteral("results/checkAtStart"), true);
    EXPECT_TRUE(checkAtStartSetting());
}
