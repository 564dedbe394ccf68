#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

namespace pbz {

// The arguments of the wheel command as given (texts, checked by the command).
struct WheelArguments {
    QStringList numbers;
    std::optional<QString> guarantee;  // --guarantee T/M
    std::optional<QString> powerBalls; // --power-ball P[,P...]
    std::optional<QString> keys;       // --key N[,N...]
    std::optional<QString> timeLimit;  // --time-limit SECONDS
    std::optional<QString> checkFile;  // --check FILE
    std::optional<quint64> seed;       // --seed N
    bool powerPlay = false;            // --power-play: the cost with Power Play
    bool doublePlay = false;           // --double-play: the cost with Double Play
    bool json = false;
};

// quorvane wheel N1 ... Nv --guarantee T/M [--power-ball P[,P...]] [--key N[,N...]]
//   [--seed N] [--time-limit SECONDS] [--json]: the fewest tickets found for the guarantee on
//   the white numbers of the current game (the rules of the latest stored drawing), with the
//   key numbers on every ticket, checked against every combination of M of the numbers (that
//   holds the keys) before it is written.
// quorvane wheel --check FILE [--json]: the guarantees the tickets of FILE meet for the
//   numbers they use; needs no database.
// Writes the result to out (text, or JSON with `json`) and messages to err. Returns 0 on
// success, 1 when the database cannot be read or no wheel passed its check, 2 for a bad
// argument or an unreadable tickets file (one line on err).
int runWheelCommand(const QString &database, const WheelArguments &arguments, QIODevice &out, QIODevice &err);

} // namespace pbz
