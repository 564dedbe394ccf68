#include "store/DrawingFormat.h"

namespace pbz {

namespace {

// The words of a record: its fields split at every run of blanks.
QList<QByteArrayView> words(const CsvRecord &record)
{
    QList<QByteArrayView> words;
    for (int f = 0; f < record.keptFields(); ++f)
        words += rowtext::split(record.field(f), ' ');
    return words;
}

bool isHeader(const QList<QByteArrayView> &w)
{
    return w.size() >= 8 && w[0].compare("Draw", Qt::CaseInsensitive) == 0 &&
           w[1].compare("Date", Qt::CaseInsensitive) == 0 && w[2].compare("WB1", Qt::CaseInsensitive) == 0;
}

// The Power Play column: "2" or "2X" ("0X": none); empty before Power Play began.
bool isMultiplier(QByteArrayView word)
{
    const bool times = word.endsWith('X') || word.endsWith('x');
    if (times)
        word.chop(1);
    const auto value = rowtext::digits(word, 1, 2);
    return value && (*value != 0 || times);
}

constexpr const char *Names[7] = {"the date",     "white ball 1", "white ball 2", "white ball 3",
                                  "white ball 4", "white ball 5", "the Powerball"};

class ResultsTextRows : public DrawingRowReader {
public:
    explicit ResultsTextRows(bool header)
        : m_header(header)
    {
    }

    bool firstRecordIsRow() const override { return !m_header; }

    QString readRow(const CsvRecord &record, Drawing *drawing) const override
    {
        const QList<QByteArrayView> w = words(record);
        if (w.size() < 7 || w.size() > 8)
            return QStringLiteral("the line has %1 values; a results line has a date, five white balls, the "
                                  "Powerball and perhaps the Power Play")
                .arg(w.size());
        RowReading row(drawing);
        row.date(QLatin1String(Names[0]), w[0], "MM/DD/YYYY");
        for (int k = 0; k < 6; ++k)
            row.number(QLatin1String(Names[k + 1]), w[k + 1], row.ball(k));
        if (w.size() == 8 && !isMultiplier(w[7]))
            row.problem(QStringLiteral("the Power Play \"%1\" is not a multiplier").arg(rowtext::shortened(w[7])));
        else if (w.size() == 8)
            row.multiplier(QLatin1String("the Power Play"), w[7]);
        return row.problems();
    }

private:
    bool m_header;
};

// The results site's text export, newest first: an optional header "Draw Date WB1 WB2 WB3
// WB4 WB5 PB PP", then one drawing a line, "MM/DD/YYYY  W1 W2 W3 W4 W5 PB [PP]", the white
// balls in drawn order, the values separated by blanks.
class ResultsTextFormat : public DrawingFormat {
public:
    QString name() const override { return QStringLiteral("results site text"); }

    bool recognises(const CsvRecord &first) const override
    {
        // Blanks between the values, not commas: the whole line is one field.
        if (first.fieldCount() != 1 || first.keptFields() != 1)
            return false;
        const QList<QByteArrayView> w = words(first);
        if (isHeader(w))
            return true;
        return w.size() >= 7 && w.size() <= 8 && w[0].contains('/') && rowtext::parseDate(w[0]).isValid();
    }

    std::unique_ptr<DrawingRowReader> open(const CsvRecord &first, QString *) const override
    {
        return std::make_unique<ResultsTextRows>(isHeader(words(first)));
    }
};

} // namespace

const DrawingFormat &resultsTextFormat()
{
    static const ResultsTextFormat format;
    return format;
}

} // namespace pbz
