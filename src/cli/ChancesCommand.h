#pragma once

#include <QIODevice>
#include <QString>

namespace pbz {

// quorvane chances [--seed N] [--json]: every number's count and wait on the drawing
// database `database` beside what pure chance gives, tested on fair histories drawn
// from `seed`, and the prize odds with the prize table kept between runs. Writes text,
// or JSON with `json`, to out and its messages to err; returns 0 on success and 1 when
// the database is missing or unreadable.
int runChancesCommand(const QString &database, quint64 seed, bool json, QIODevice &out, QIODevice &err);

} // namespace pbz
