/*
 * Builds the command table once, on first use, by calling every row's function, and finds a
 * command by its exact name.
 */
#include "cli/SubcommandTable.h"

namespace pbz {

const QVector<Subcommand> &subcommandTable()
{
#define QV_TABLE_ROW(function) function(),
    static const QVector<Subcommand> table{QV_COMMAND_ROWS(QV_TABLE_ROW)};
#undef QV_TABLE_ROW
    return table;
}

const Subcommand *findSubcommand(const QString &name)
{
    for (const Subcommand &command : subcommandTable())
        if (command.name == name)
            return &command;
    return nullptr;
}

} // namespace pbz
