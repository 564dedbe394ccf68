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

std::optional<double> ReadBoxNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

int BoxWholeNumber(const QString &text)
{
    return static_cast<int>(std::lround(ReadBoxNumber(text).value_or(0)));
}

QString BoxRangeMessage(int box)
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

QString DuplicateNumberMessage()
{
    return QStringLiteral("You entered a duplicate number - please correct the error");
}

EntryCheck CheckEntryBoxes(const EntryTexts &texts)
{
    EntryCheck check;
    for (int box = 0; box < 6; ++box) {
        if (!inRange(ReadBoxNumber(texts[box]), box < 5 ? WhiteBallHigh : PowerBallHigh)) {
            check.problem = EntryCheck::Problem::Range;
            check.box = box;
            check.message = BoxRangeMessage(box);
            return check;
        }
    }
    for (int i = 0; i < 5; ++i) {
        for (int j = i + 1; j < 5; ++j) {
            if (BoxWholeNumber(texts[i]) == BoxWholeNumber(texts[j])) {
                check.problem = EntryCheck::Problem::Duplicate;
                check.message = DuplicateNumberMessage();
                return check;
            }
        }
    }
    return check;
}

Drawing EntryDrawing(const QDate &date, const EntryTexts &texts)
{
    Drawing drawing;
    drawing.gameDate = date;
    for (int k = 0; k < 5; ++k)
        drawing.whites[k] = BoxWholeNumber(texts[k]);
    drawing.powerBall = BoxWholeNumber(texts[5]);
    return drawing;
}

QString EntryConfirmationText(const EntryTexts &texts, const QDate &date, const QLocale &locale)
{
    return QStringLiteral("The drawing of ") + texts[0] + QLatin1Char('-') + texts[1] + QLatin1Char('-') + texts[2] +
           QLatin1Char('-') + texts[3] + QLatin1Char('-') + texts[4] + QStringLiteral(" PB") + QLatin1Char('-') +
           texts[5] + QStringLiteral("  for ") + ShortDateText(date, locale) + QStringLiteral(" has been added") +
           QStringLiteral("\r\r") + QStringLiteral("Would you like to enter another drawing result?");
}

} // namespace pbz
