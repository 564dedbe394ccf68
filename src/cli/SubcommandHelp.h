#pragma once

#include "cli/Subcommand.h"

#include <QString>

namespace pbz {

// The options every command takes: --database FILE, --help, --version.
SubcommandOption databaseOption();
SubcommandOption helpOption();
SubcommandOption versionOption();

// The overview that "quorvane --help" and "quorvane help" print: every command of the
// table with its forms and what it does, and the options every command takes.
QString overviewHelp();

// What "quorvane help CMD" and "quorvane CMD --help" print: that command's forms, what it
// does and its options.
QString commandHelp(const Subcommand &command);

} // namespace pbz
