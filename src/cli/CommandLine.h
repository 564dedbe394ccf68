#pragma once

#include "cli/Subcommand.h"
#include "store/DataFolder.h"

#include <QCommandLineParser>
#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace pbz {

// The program's command line:
//   quorvane [--database FILE]                         start the windows
//   quorvane [--database FILE] COMMAND [ARGUMENTS...]  run a command of the command table
//   quorvane help [COMMAND] | COMMAND --help           the overview, or one command's usage
//   quorvane --help | --version
// The commands, their options, checks and help are the rows of CommandTable.h. An option
// may come anywhere after the program's name; one given twice, or one its command does not
// take, is a bad argument.
// The commands need no display: main() runs them under a QCoreApplication and creates
// the QApplication only to start the windows.
class CommandLine {
public:
    enum ExitStatus { Success = 0, Failure = 1, UsageError = 2 };

    // Reads the arguments (the program's name first). Needs no application object.
    explicit CommandLine(const QStringList &arguments);

    // True when no command was given and the arguments are good: start the windows.
    bool startsWindows() const { return m_startsWindows; }
    // The drawing database: --database FILE, else Powerball.db in $QUORVANE_DATA, else in
    // the working folder when it is there, else in the user's data folder (see
    // locateDatabase). The windows create the user's data folder before they start.
    const QString &database() const { return m_database; }
    const DatabaseLocation &databaseLocation() const { return m_location; }

    // Runs the command, or reports the bad argument in one line on err (status 2).
    // Normal output goes to out, messages to err. Returns the exit status: 0 only on
    // success. today checks imported dates; seed orders ties of the count ranking and,
    // without --seed, seeds the fair histories of chances.
    // Needs a QCoreApplication.
    int run(QIODevice &out, QIODevice &err, const QDate &today, quint64 seed);

private:
    int usageError(QIODevice &err, const QString &message) const;
    // The first option given that `command` does not take ("--seed belongs to the
    // backtest, chances and wheel commands"), or an empty text. Null: no command.
    QString misplacedOption(const Subcommand *command) const;

    QCommandLineParser m_parser;
    QString m_error; // the bad argument, if any
    const Subcommand *m_command = nullptr;
    SubcommandArguments m_arguments;
    bool m_help = false;
    bool m_version = false;
    QString m_database;
    DatabaseLocation m_location;
    bool m_startsWindows = false;
};

} // namespace pbz
