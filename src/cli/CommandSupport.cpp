#include "cli/CommandSupport.h"

#include "cli/CommandOutput.h"
#include "services/TextFormat.h"

#include <QJsonDocument>
#include <QLocale>

namespace pbz {

QString grouped(qint64 value)
{
    return groupedCount(value, QLocale::c());
}

QJsonArray jsonWhites(const std::array<int, 5> &whites)
{
    QJsonArray array;
    for (int w : whites)
        array.append(w);
    return array;
}

QJsonValue jsonAmount(const std::optional<double> &amount)
{
    return amount ? QJsonValue(*amount) : QJsonValue(QJsonValue::Null);
}

void writeJsonDocument(QIODevice &out, const QJsonObject &root)
{
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString gameText(const Game &game)
{
    return gameText(game.whiteMax, game.powerMax);
}

bool readHistory(const QString &database, DrawingHistory *history, QIODevice &err)
{
    const DrawingStore store(database);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(database));
        return false;
    }
    QString error;
    std::optional<DrawingHistory> read = DrawingHistory::read(store, &error);
    if (!read) {
        tellError(err, error);
        return false;
    }
    *history = std::move(*read);
    for (const QString &warning : history->leftOutWarnings())
        tellError(err, warning);
    return true;
}

QDate commandDate(const QString &text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    return date;
}

} // namespace pbz
