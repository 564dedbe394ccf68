#pragma once

#include "store/CsvTokenizer.h"
#include "store/Drawing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class QIODevice;

namespace pbz {

// The kinds of drawing files the reader knows, told apart by their header or shape.
enum class CsvFormat {
    Unknown,
    // Header GameDate,Ball1..Ball5,PowerBall in any order and letter case, other columns
    // ignored: the program's own export and `mdb-export DATABASE GameData`. Dates
    // YYYY-MM-DD, M/D/YYYY or M/D/YY (a two-digit year is 1930 to 2029), each optionally
    // followed by a time of day, which is ignored ("09/06/03 00:00:00").
    Own,
    // New York State's open-data export: header Draw Date,Winning Numbers,Multiplier
    // (or draw_date, ...; other columns such as the Double Play numbers ignored), dates
    // MM/DD/YYYY, the six numbers in one field separated by spaces, the Powerball last.
    NewYork,
    // The Texas Lottery's powerball.csv: no header; rows
    // Powerball,M,D,YYYY,n1,n2,n3,n4,n5,PB[,PowerPlay].
    Texas,
    // The results site's CSV: header date,white_balls,red_ball,power_play, dates
    // MM/DD/YYYY, the white balls joined by "|" ("18|30|40|48|52").
    ResultsSite,
};

// The name of a format as the messages and the README call it.
QString csvFormatName(CsvFormat format);

// Reads drawings from CSV input a row at a time, in any of the formats above: UTF-8 with
// or without a byte-order mark, CRLF, LF or CR line ends, blank lines, fields quoted or
// not. Memory does not grow with the input. The values are only read here, never
// judged: ranges and weekdays are the caller's.
class DrawingCsvReader {
public:
    enum class Status {
        Drawing,   // drawing() and line() hold the row
        BadRow,    // line() and problem() say what is wrong with the row
        End,       // no more rows
        FileError, // the input as a whole is no drawing CSV; fileError() says why
    };

    explicit DrawingCsvReader(QIODevice &input);
    ~DrawingCsvReader();

    Status next();

    const Drawing &drawing() const { return m_drawing; }
    int line() const { return m_line; }
    const QString &problem() const { return m_problem; }
    const QString &fileError() const { return m_fileError; }
    CsvFormat format() const { return m_format; }
    qint64 bytesRead() const { return m_tokenizer.bytesRead(); }

private:
    bool readHeader();
    QString readRow(const CsvRecord &record);

    CsvTokenizer m_tokenizer;
    CsvRecord m_record;
    bool m_started = false;
    bool m_pendingRow = false; // the first record is a row (a format without header)
    CsvFormat m_format = CsvFormat::Unknown;
    int m_fieldCount = 0;
    std::array<int, 7> m_columns{};
    QStringList m_names; // the columns' names as the header spells them
    Drawing m_drawing;
    int m_line = 0;
    QString m_problem;
    QString m_fileError;
};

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
    CsvFormat format = CsvFormat::Unknown;
    // Every row read, in input order, with the line each one starts on.
    QVector<Drawing> drawings;
    QVector<int> lines;
    // Every row that could not be read (at most MaxRowErrors; the rest are counted).
    QVector<CsvRowError> rowErrors;
    int moreRowErrors = 0;

    static constexpr int MaxRowErrors = 1000;

    bool ok() const { return fileError.isEmpty() && rowErrors.isEmpty(); }
};

// Reads every row of CSV bytes with DrawingCsvReader.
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
