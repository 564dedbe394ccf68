#pragma once

#include "store/DrawingHistory.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <array>
#include <optional>

namespace pbz {

// What the commands that read the drawing history share.

// Reads the drawings the commands count (and so the current game) from the
// database; false, with the message written to err, when there are none to read.
bool readHistory(const QString &database, DrawingHistory *history, QIODevice &err);

// The date an option names: YYYY-MM-DD or M/D/YYYY; invalid when it is neither.
QDate commandDate(const QString &text);

// A count as the command line writes it: digits grouped by threes with a comma.
QString grouped(qint64 value);

// Five white numbers as a JSON array.
QJsonArray jsonWhites(const std::array<int, 5> &whites);

// An amount in JSON: dollars, or null where there is none (the jackpot, a prize not known).
QJsonValue jsonAmount(const std::optional<double> &amount);

// The JSON document, indented, to out.
void writeJsonDocument(QIODevice &out, const QJsonObject &root);

// The ranges of a game as the messages name them.
QString gameText(const Game &game);

} // namespace pbz
