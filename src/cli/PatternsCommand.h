#pragma once

#include <QDate>
#include <QIODevice>
#include <QString>

namespace pbz {

// quorvane patterns [--since DATE] [--seed N] [--json]: the pairs, waits and shapes of the
// drawings on the drawing database `database` from `since` on (all when invalid), each
// beside what fair drawings give era by era, tested on fair histories drawn from `seed`
// on every processor. Writes text, or JSON with `json`, to out and its messages to err;
// returns 0 on success and 1 when the database is missing or unreadable.
int runPatternsCommand(const QString &database, const QDate &since, quint64 seed, bool json, QIODevice &out,
                       QIODevice &err);

} // namespace pbz
