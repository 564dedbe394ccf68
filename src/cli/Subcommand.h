#pragma once

#include "store/DataFolder.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace pbz {

// One option of a subcommand, as "--name" or "--name VALUE".
struct SubcommandOption {
    QString name;        // without the dashes: "since"
    QString valueName;   // "DATE"; empty for an option that takes no value
    QString description; // one or more sentences, wrapped by the help

    bool takesValue() const { return !valueName.isEmpty(); }
};

// What the command line gave a subcommand: its arguments after its name, and the options
// set, each given once (the command line refuses an option given twice).
class SubcommandArguments {
public:
    SubcommandArguments() = default;
    SubcommandArguments(const QStringList &positional, const QHash<QString, QString> &options)
        : m_positional(positional)
        , m_options(options)
    {
    }

    const QStringList &positional() const { return m_positional; }
    bool isSet(const QString &option) const { return m_options.contains(option); }
    // The option's value; empty when it is not set.
    QString value(const QString &option) const { return m_options.value(option); }
    std::optional<QString> optionalValue(const QString &option) const
    {
        return isSet(option) ? std::optional<QString>(value(option)) : std::nullopt;
    }

private:
    QStringList m_positional;
    QHash<QString, QString> m_options;
};

// What a subcommand runs with besides its arguments.
struct SubcommandContext {
    QIODevice &out; // the command's output
    QIODevice &err; // its messages, each prefixed with the program's name
    QString database;
    DatabaseLocation location;
    QDate today;  // checks imported dates
    quint64 seed; // the run's own seed, for commands whose --seed is not given
};

// One subcommand: a row of the command table (see CommandTable.h). Its file gives all of it.
struct Subcommand {
    QString name;
    QStringList usage; // the forms after "quorvane [--database FILE] ", one line each
    QString summary;   // what it does, for the overview and its own help
    QVector<SubcommandOption> options;
    // The bad argument or option value in one line, or an empty text when all are good.
    // Runs before anything is read or written.
    QString (*check)(const SubcommandArguments &arguments) = nullptr;
    // Runs the command; returns the exit status (0 success, 1 failed, 2 a bad argument
    // found while running).
    int (*run)(const SubcommandArguments &arguments, const SubcommandContext &context) = nullptr;
    bool usesDatabase = true; // false: --database means nothing to it

    const SubcommandOption *option(const QString &name) const;
};

// Options and checks several commands share.
SubcommandOption jsonOption();
SubcommandOption seedOption(const QString &description);
// "--seed needs a whole number ..." for a --seed that is not one, else empty.
QString seedProblem(const SubcommandArguments &arguments);
// The seed given with --seed, or `fallback`.
quint64 seedOr(const SubcommandArguments &arguments, quint64 fallback);
// "NAME takes no file (found ...)" when the command was given arguments, else empty.
QString noArgumentsProblem(const QString &command, const SubcommandArguments &arguments);

} // namespace pbz
