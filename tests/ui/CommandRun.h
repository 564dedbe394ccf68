#pragma once

#include "cli/CommandLine.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QStringList>

namespace pbz::testing {

// What a command run in this process gave: its exit status and what it wrote.
struct CommandRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The command line run in this process as main() runs it, on `today`, its one generator
// seeded with `seed`.
inline CommandRun runCommand(const QStringList &arguments, quint64 seed, const QDate &today = QDate(2026, 8, 6))
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandRun run;
    run.status = CommandLine(QStringList{QStringLiteral("quorvane")} + arguments).run(out, err, today, seed);
    run.out = out.data();
    run.err = err.data();
    return run;
}

} // namespace pbz::testing
