#pragma once

#include "store/Drawing.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pbz {

// One row that could not be read: the line it starts on (1 is the first line of the
// input) and why, as a clause ("Ball3 is empty").
struct CsvRowError {
    int line = 0;
    QString reason;
};

// What readDrawingsCsv found in one input.
struct CsvDrawings {
    // Set when the input as a whole is no drawing CSV (not text, no header, an
    // unclosed quote); the other fields are then empty.
    QString fileError;
    // Every row read, in input order, with the line each one starts on.
    QVector<Drawing> drawings;
    QVector<int> lines;
    // Every row that could not be read (at most MaxRowErrors; the rest are counted).
    QVector<CsvRowError> rowErrors;
    int moreRowErrors = 0;

    static constexpr int MaxRowErrors = 1000;

    bool ok() const { return fileError.isEmpty() && rowErrors.isEmpty(); }
};

// Reads drawings from CSV bytes: UTF-8 with or without a byte-order mark, CRLF, LF or
// CR line ends, blank lines, fields quoted or not ("" inside quotes is one quote).
// The first line that is not blank is the header; it names the columns GameDate,
// Ball1..Ball5 and PowerBall in any order and letter case (other columns are ignored),
// as the program's own export and `mdb-export DATABASE GameData` write them. Dates are
// YYYY-MM-DD, M/D/YYYY or M/D/YY (month first; a two-digit year is 1930 to 2029),
// each optionally followed by a time of day, which is ignored ("09/06/03 00:00:00").
// The values are only read here, never judged: ranges and weekdays are the caller's.
CsvDrawings readDrawingsCsv(const QByteArray &bytes);

// As readDrawingsCsv, all or nothing: returns false and sets error (the first problem,
// with its line) when anything cannot be read; drawings is then left unchanged.
bool parseDrawingsCsv(const QByteArray &text, QVector<Drawing> *drawings, QString *error);

// The program's own format: the header line, then one line per drawing with an ISO
// date, LF line ends.
QByteArray writeDrawingsCsv(const QVector<Drawing> &drawings);

// The drawing history bundled with the program (1997 to 2005).
QVector<Drawing> bundledHistory();

} // namespace pbz
