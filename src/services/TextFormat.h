#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

class QJsonValue;

namespace pbz {

// The text of numbers, dates and games that the windows, the printed pages and the
// command line share.

// The zero of the date type: a date never set or erased.
inline QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

// Numbers last drawn on or before this day read "Never" in the ranking lists.
inline QDate neverCutoff()
{
    return QDate(1996, 9, 5);
}

// The user's short date format with a four-digit year (M/d/yyyy for US English and for
// the C locale). Dates written with it are read back with the same format.
QString shortDateFormat(const QLocale &locale = QLocale());

// A date as short date text.
QString shortDateText(const QDate &date, const QLocale &locale = QLocale());

// The "Last Date" cell: "Never" on or before 5 September 1996, else the short date text.
QString FormatLastDrawn(const QDate &date, const QLocale &locale = QLocale());

// The status bar's fixed pattern: month and day without leading zeros, four-digit year.
QString statusBarDateText(const QDate &date);

// A count with its digits grouped by threes with the locale's group separator
// (1,000 and 2,100,000,000 with a comma).
QString groupedCount(qint64 value, const QLocale &locale = QLocale());

// The words of `text` in lines of at most `width` characters (a longer word alone).
QStringList wrapped(const QString &text, int width);

// `text` made fit for one line of a message: line breaks and tabs become spaces, other
// control and formatting characters (escape sequences, bidirectional overrides) are
// dropped, and what is longer than `maxChars` is cut there and ends in "...".
QString oneLineText(const QString &text, int maxChars);

// A date in JSON: ISO text, or null for a date never set (invalid, or the zero date).
QJsonValue jsonDate(const QDate &date);

// The ranges of a game as the messages name them: "white balls 1 to 69, Powerball 1 to 26".
QString gameText(int whiteMax, int powerMax);

// A file path as the program's messages name it: in double quotes, native separators.
QString quotedPath(const QString &path);

// The message for a database that another program holds locked: nothing was done, and
// trying again later will do.
QString inUseMessage(const QString &path);

// Why the drawing database `path` cannot be opened when it is no regular file: it does
// not exist, or it is a folder (or another kind of file).
QString missingFileText(const QString &path);

// The rows of the drawing table that the history does not count, as every message says
// it: "2 stored rows were left out because a date or a ball number is empty or out of
// range" (no full stop).
QString rowsLeftOutText(int rows);

// What a window says over figures made from an older history: "The history changed since
// this was computed (N new drawings)". `newDrawings` counts the drawings added since (fewer
// than none when drawings went away).
QString historyChangedText(int newDrawings);

} // namespace pbz
