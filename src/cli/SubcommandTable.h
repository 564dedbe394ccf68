#pragma once

#include "cli/Subcommand.h"

#include <QVector>

// The subcommands, one row each, in the order the overview lists them. A row names the
// function of the command's own file (src/cli/XxxCommand.cpp) that describes it; adding a
// subcommand is that file and its row.
#define QV_COMMAND_ROWS(ROW)                                                                                           \
    ROW(importCommand)                                                                                                 \
    ROW(exportCommand)                                                                                                 \
    ROW(statsCommand)                                                                                                  \
    ROW(checkCommand)                                                                                                  \
    ROW(picksCommand)                                                                                                  \
    ROW(backtestCommand)                                                                                               \
    ROW(chancesCommand)                                                                                                \
    ROW(updateCommand)                                                                                                 \
    ROW(wheelCommand)                                                                                                  \
    ROW(valueCommand)                                                                                                  \
    ROW(helpCommand)

namespace pbz {

#define QV_DECLARE_COMMAND(function) Subcommand function();
QV_COMMAND_ROWS(QV_DECLARE_COMMAND)
#undef QV_DECLARE_COMMAND

// Every subcommand, in the rows' order.
const QVector<Subcommand> &subcommandTable();
// The subcommand of that name, or null.
const Subcommand *findSubcommand(const QString &name);

} // namespace pbz
