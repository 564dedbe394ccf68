#pragma once

#include "store/CsvTokenizer.h"
#include "store/Drawing.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace pbz {

// How the rows of one opened file are read: made by its format from the file's first
// record, it turns each data record into a drawing.
class DrawingRowReader {
public:
    virtual ~DrawingRowReader() = default;
    // True when the first record is itself a drawing (a format without a header).
    virtual bool firstRecordIsRow() const { return false; }
    // Reads one record into `drawing`; returns what is wrong with it (clauses joined by
    // "; "), empty when it is a drawing. The values are only read, never judged.
    virtual QString readRow(const CsvRecord &record, Drawing *drawing) const = 0;
};

// One kind of drawing file. A format recognises its files by their first record that is
// not blank (a header, or a first row) and no other format's: the formats of the list
// never claim the same file, so their order does not matter.
class DrawingFormat {
public:
    virtual ~DrawingFormat() = default;
    // The format's name as the messages and the README call it.
    virtual QString name() const = 0;
    virtual bool recognises(const CsvRecord &first) const = 0;
    // Opens a file whose first record this format recognised: a reader, or nothing with
    // `error` set when the header is this format's but cannot be read ("it lacks Ball3").
    virtual std::unique_ptr<DrawingRowReader> open(const CsvRecord &first, QString *error) const = 0;
};

// Every format the import reads.
const std::vector<const DrawingFormat *> &drawingFormats();

// The pieces of a row that the formats share, so every format reads and words a value the
// same way.
namespace rowtext {

// Without blanks (spaces, tabs, line ends) at either end.
QByteArrayView trimmed(QByteArrayView text);
// Digits only, minDigits to maxDigits of them.
std::optional<int> digits(QByteArrayView text, int minDigits, int maxDigits);
// YYYY-MM-DD, M/D/YYYY or M/D/YY (a two-digit year is 1930 to 2029), optionally followed
// by a space (or T) and a time of day, which is ignored. Invalid when it is none of these.
QDate parseDate(QByteArrayView text);
// Splits text at every separator; with ' ', at every run of blanks (spaces, tabs).
QList<QByteArrayView> split(QByteArrayView text, char separator);
// The column of `header` named `key` (headerKey), from column `from` on; -1 when none.
int column(const CsvRecord &header, QLatin1String key, int from = 0);
// The columns named by `keys`, in their order, and their names as the header spells
// them; nothing, with `error` set, when one is named twice. Every key must be there
// (the format recognised the header by them).
std::optional<std::vector<int>> columns(const CsvRecord &header, std::initializer_list<const char *> keys,
                                        QStringList *names, QString *error);
// As columns, for columns a file may lack: -1 (and an empty name) for each that is not
// there; the first of a column named twice.
void optionalColumns(const CsvRecord &header, std::initializer_list<const char *> keys, std::vector<int> *found,
                     QStringList *names);
// A header name compared without regard to case, spaces around it or "_" for " ".
QString headerKey(QByteArrayView field);
QString textOf(QByteArrayView bytes);
// At most 40 characters of a value, for a message.
QString shortened(QByteArrayView bytes);

} // namespace rowtext

// The values of one row as they are read, and what is wrong with them.
class RowReading {
public:
    explicit RowReading(Drawing *drawing);

    // The date of the drawing; `forms` names the forms expected ("MM/DD/YYYY").
    void date(QAnyStringView name, QByteArrayView text, const char *forms);
    // A whole number into target; `part`, when not 0, names it "NAME (number PART)".
    void number(QAnyStringView name, QByteArrayView text, int *target, int part = 0);
    // `count` numbers in one field separated by `separator` (' ' for any run of blanks);
    // a wrong count is one problem of the row.
    void numbers(QAnyStringView name, QByteArrayView text, char separator, int count, int *const targets[]);
    // Whites 1-5 then the Powerball.
    int *ball(int k) { return k < 5 ? &m_drawing->whites[k] : &m_drawing->powerBall; }
    // The Power Play multiplier: "3", "3X" or "3x"; empty or "0X" when none was drawn. A
    // plain "0" is a problem: no multiplier is 0. The value is judged by its date later.
    void multiplier(QAnyStringView name, QByteArrayView text);
    // The Double Play drawing, six numbers in one field (the Powerball last); empty when
    // none is given.
    void doublePlay(QAnyStringView name, QByteArrayView text, char separator);
    // The Double Play drawing in six fields (whites, then the Powerball); none when all six
    // are empty, a problem when only some are.
    void doublePlay(const std::array<QString, 6> &names, const std::array<QByteArrayView, 6> &texts);
    void problem(const QString &text) { m_problems << text; }
    bool ok() const { return m_problems.isEmpty(); }
    QString problems() const { return m_problems.join(QStringLiteral("; ")); }

private:
    Drawing *m_drawing;
    QStringList m_problems;
};

// The usual check of a file with a header: every row has as many fields as the header.
QString fieldCountProblem(const CsvRecord &record, int headerFields);

// The rows of a file with a header: each row has the header's number of fields, and its
// values are read from the columns the format looked up (rowtext::columns), named as the
// header spells them.
class HeaderRows : public DrawingRowReader {
public:
    HeaderRows(int fieldCount, std::vector<int> columns, QStringList names);
    QString readRow(const CsvRecord &record, Drawing *drawing) const final;

protected:
    // Reads the values of a row whose field count is right.
    virtual void readValues(const CsvRecord &record, RowReading &row) const = 0;
    // The k-th column the format looked up, in `record` (empty for an optional column the
    // file lacks), and its name.
    QByteArrayView field(const CsvRecord &record, int k) const
    {
        return m_columns[k] < 0 ? QByteArrayView() : record.field(m_columns[k]);
    }
    const QString &name(int k) const { return m_names[k]; }

private:
    int m_fieldCount;
    std::vector<int> m_columns;
    QStringList m_names;
};

} // namespace pbz
