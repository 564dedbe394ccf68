#include "entry/EntryChecks.h"

#include "stats/DateText.h"

#include <QRegularExpression>
#include <cmath>

namespace pbz {

namespace {

constexpr int WhiteBallHigh = 53;
constexpr int PowerBallHigh = 42;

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

QString boxRangeMessage(int box)
{
    switch (box) {
    case 0:
        return QStringLiteral("Ball # 1:  Only Numbers from 1 - 53 are allowed!");
    case 1:
        return QStringLiteral("Ball # 2:  Only Numbers from 1 - 53 are allowed!");
    case 2:
        return QStringLiteral("Ball # 3:  Only Numbers from 1 - 53 are allowed!");
    case 3:
        return QStringLiteral("Ball # 4:  Only Numbers from 1 - 53 are allowed!");
    case 4:
        return QStringLiteral("Ball # 5: Only Numbers from 1 - 53 are allowed!");
    default:
        return QStringLiteral("PowerBall: Only PowerBall Numbers from 1 - 42 are allowed!");
    }
}

QString duplicateNumberMessage()
{
    return QStringLiteral("You entered a duplicate number - please correct the error");
}

EntryCheck checkEntryBoxes(const EntryTexts &texts)
{
    EntryCheck check;
    for (int box = 0; box < 6; ++box) {
        if (!inRange(readBoxNumber(texts[box]), box < 5 ? WhiteBallHigh : PowerBallHigh)) {
            check.problem = EntryCheck::Problem::Range;
            check.box = box;
            check.message = boxRangeMessage(box);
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

} // namespace pbz
