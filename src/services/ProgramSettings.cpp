#include "services/ProgramSettings.h"

#include <QtGlobal>

namespace pbz {

namespace {

QVector<SettingRow> makeTable()
{
    QVector<SettingRow> rows;
    rows.push_back({QStringLiteral("prizes/jackpot"), QVariant(),
                    QStringLiteral("the advertised jackpot the prize figures use (none until entered)")});
    // Today's published fixed prizes, Match 5 down to the Powerball alone.
    const double fixed[8] = {1'000'000, 50'000, 100, 100, 7, 7, 4, 4};
    for (int i = 1; i <= 8; ++i)
        rows.push_back({QStringLiteral("prizes/tier%1").arg(i), fixed[i - 1],
                        QStringLiteral("what today's prize tier %1 pays, in dollars").arg(i)});
    // Double Play's prizes, its top prize down to the Powerball alone ($10, as one source
    // gives it; another says $7).
    const double doublePlay[9] = {10'000'000, 500'000, 50'000, 500, 500, 20, 20, 10, 10};
    for (int i = 0; i <= 8; ++i)
        rows.push_back({QStringLiteral("prizes/doublePlay%1").arg(i), doublePlay[i],
                        QStringLiteral("what Double Play's prize tier %1 pays, in dollars").arg(i)});
    rows.push_back({QStringLiteral("prizes/ticketPrice"), 2.0, QStringLiteral("what a ticket costs today")});
    rows.push_back({QStringLiteral("results/source1"),
                    QStringLiteral("https://data.ny.gov/api/views/d6yy-54nr/rows.csv?accessType=DOWNLOAD"),
                    QStringLiteral("the first place the results update asks")});
    rows.push_back(
        {QStringLiteral("results/source2"),
         QStringLiteral(
             "https://www.texaslottery.com/export/sites/lottery/Games/Powerball/Winning_Numbers/powerball.csv"),
         QStringLiteral("the second place the results update asks")});
    for (int i = 3; i <= 9; ++i)
        rows.push_back({QStringLiteral("results/source%1").arg(i), QVariant(),
                        QStringLiteral("a further place the results update asks, in turn")});
    rows.push_back({QStringLiteral("results/checkAtStart"), false,
                    QStringLiteral("whether the program looks for new results when it starts")});
    return rows;
}

} // namespace

const QVector<SettingRow> &settingsTable()
{
    static const QVector<SettingRow> table = makeTable();
    return table;
}

const SettingRow &settingRow(const QString &key)
{
    for (const SettingRow &row : settingsTable())
        if (row.key == key)
            return row;
    Q_ASSERT_X(false, "settingRow", "a key the settings table does not hold");
    static const SettingRow none;
    return none;
}

QVariant settingValue(const QString &key)
{
    return programSettings().value(key, settingRow(key).defaultValue);
}

} // namespace pbz
