#include "store/DrawingFormat.h"

#include "store/WholeNumber.h"

#include <limits>

namespace pbz {

// The formats of the files players have. Each lives in a file of its own; a new format is
// its file and one line here.
const DrawingFormat &ownCsvFormat();
const DrawingFormat &newYorkFormat();
const DrawingFormat &texasFormat();
const DrawingFormat &resultsSiteFormat();
const DrawingFormat &resultsTextFormat();
const DrawingFormat &numberedColumnsFormat();

const std::vector<const DrawingFormat *> &drawingFormats()
{
    static const std::vector<const DrawingFormat *> formats{
        &ownCsvFormat(),      &newYorkFormat(),     &texasFormat(),
        &resultsSiteFormat(), &resultsTextFormat(), &numberedColumnsFormat(),
    };
    return formats;
}

namespace rowtext {

QByteArrayView trimmed(QByteArrayView text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

QString textOf(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes.data(), bytes.size());
}

std::optional<int> digits(QByteArrayView text, int minDigits, int maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

// Splits text at separator into at most N parts; the number of parts, or 0 when there
// are more than N.
template <int N> int splitInto(QByteArrayView text, char separator, std::array<QByteArrayView, N> *parts)
{
    int n = 0;
    for (qsizetype start = 0;;) {
        const qsizetype at = text.indexOf(separator, start);
        if (n == N)
            return 0;
        (*parts)[n++] = text.sliced(start, (at < 0 ? text.size() : at) - start);
        if (at < 0)
            return n;
        start = at + 1;
    }
}

// A time of day H:MM, H:MM:SS or H:MM:SS.fff (24 hours), which a date may carry.
bool isTimeOfDay(QByteArrayView text)
{
    std::array<QByteArrayView, 3> parts;
    const int n = splitInto<3>(text, ':', &parts);
    if (n < 2)
        return false;
    QByteArrayView seconds = n == 3 ? parts[2] : QByteArrayView("00");
    if (const qsizetype dot = seconds.indexOf('.'); dot >= 0) {
        if (!digits(seconds.sliced(dot + 1), 1, 9))
            return false;
        seconds = seconds.first(dot);
    }
    const auto h = digits(parts[0], 1, 2);
    const auto m = digits(parts[1], 2, 2);
    const auto s = digits(seconds, 2, 2);
    return h && m && s && *h < 24 && *m < 60 && *s < 60;
}

} // namespace

QDate parseDate(QByteArrayView text)
{
    qsizetype at = text.indexOf(' ');
    if (at < 0)
        at = text.indexOf('T');
    if (at >= 0) {
        if (!isTimeOfDay(trimmed(text.sliced(at + 1))))
            return {};
        text = text.first(at);
    }
    std::array<QByteArrayView, 3> parts;
    if (text.contains('-')) {
        if (splitInto<3>(text, '-', &parts) != 3)
            return {};
        const auto y = digits(parts[0], 4, 4), m = digits(parts[1], 1, 2), d = digits(parts[2], 1, 2);
        return y && m && d ? QDate(*y, *m, *d) : QDate();
    }
    if (splitInto<3>(text, '/', &parts) != 3)
        return {};
    const auto m = digits(parts[0], 1, 2), d = digits(parts[1], 1, 2);
    auto y = parts[2].size() == 2 ? digits(parts[2], 2, 2) : digits(parts[2], 4, 4);
    if (!m || !d || !y)
        return {};
    if (parts[2].size() == 2)
        *y += *y < 30 ? 2000 : 1900;
    return QDate(*y, *m, *d);
}

QList<QByteArrayView> split(QByteArrayView text, char separator)
{
    QList<QByteArrayView> parts;
    if (separator == ' ') {
        qsizetype i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            const qsizetype start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                ++i;
            if (i > start)
                parts << text.sliced(start, i - start);
        }
        return parts;
    }
    if (text.isEmpty())
        return parts;
    for (qsizetype start = 0;;) {
        const qsizetype at = text.indexOf(separator, start);
        parts << text.sliced(start, (at < 0 ? text.size() : at) - start);
        if (at < 0)
            return parts;
        start = at + 1;
    }
}

int column(const CsvRecord &header, QLatin1String key, int from)
{
    for (int i = from; i < header.keptFields(); ++i)
        if (headerKey(header.field(i)) == key)
            return i;
    return -1;
}

std::optional<std::vector<int>> columns(const CsvRecord &header, std::initializer_list<const char *> keys,
                                        QStringList *names, QString *error)
{
    std::vector<int> found;
    for (const char *key : keys) {
        const int at = column(header, QLatin1String(key));
        names->push_back(textOf(trimmed(header.field(at))));
        if (column(header, QLatin1String(key), at + 1) >= 0) {
            *error = QStringLiteral("not a drawing CSV file: the header names the column %1 twice").arg(names->back());
            return std::nullopt;
        }
        found.push_back(at);
    }
    return found;
}

void optionalColumns(const CsvRecord &header, std::initializer_list<const char *> keys, std::vector<int> *found,
                     QStringList *names)
{
    for (const char *key : keys) {
        const int at = column(header, QLatin1String(key));
        found->push_back(at);
        names->push_back(at < 0 ? QString() : textOf(trimmed(header.field(at))));
    }
}

QString headerKey(QByteArrayView field)
{
    return textOf(trimmed(field)).toLower().replace(u'_', u' ');
}

QString shortened(QByteArrayView bytes)
{
    QString t = textOf(bytes);
    t.replace(u'\n', u' ');
    return t.size() > 40 ? t.left(37) + QStringLiteral("...") : t;
}

} // namespace rowtext

RowReading::RowReading(Drawing *drawing)
    : m_drawing(drawing)
{
    *m_drawing = Drawing{};
}

void RowReading::date(QAnyStringView name, QByteArrayView text, const char *forms)
{
    text = rowtext::trimmed(text);
    if (text.isEmpty()) {
        m_problems << QStringLiteral("%1 is empty").arg(name.toString());
        return;
    }
    m_drawing->gameDate = rowtext::parseDate(text);
    if (!m_drawing->gameDate.isValid())
        m_problems << QStringLiteral("%1 \"%2\" is not a date (%3)")
                          .arg(name.toString(), rowtext::shortened(text), QLatin1String(forms));
}

void RowReading::number(QAnyStringView name, QByteArrayView text, int *target, int part)
{
    // The name of a part is spelled only when there is something to say about it.
    const auto named = [&] {
        return part == 0 ? name.toString() : QStringLiteral("%1 (number %2)").arg(name.toString()).arg(part);
    };
    text = rowtext::trimmed(text);
    if (text.isEmpty()) {
        m_problems << QStringLiteral("%1 is empty").arg(named());
        return;
    }
    const auto value = parseWholeNumber(text);
    if (!value) {
        m_problems << QStringLiteral("%1 \"%2\" is not a whole number").arg(named(), rowtext::shortened(text));
        return;
    }
    *target = *value;
}

void RowReading::numbers(QAnyStringView name, QByteArrayView text, char separator, int count, int *const targets[])
{
    text = rowtext::trimmed(text);
    const QList<QByteArrayView> parts = rowtext::split(text, separator);
    if (parts.size() != count) {
        m_problems << QStringLiteral("%1 \"%2\" does not hold %3 numbers separated by %4")
                          .arg(name.toString(), rowtext::shortened(text))
                          .arg(count)
                          .arg(separator == ' ' ? QStringLiteral("spaces") : QStringLiteral("\"%1\"").arg(separator));
        return;
    }
    for (int i = 0; i < count; ++i)
        number(name, parts[i], targets[i], i + 1);
}

void RowReading::multiplier(QAnyStringView name, QByteArrayView text)
{
    text = rowtext::trimmed(text);
    if (text.isEmpty())
        return;
    QByteArrayView digits = text;
    const bool times = digits.endsWith('X') || digits.endsWith('x');
    if (times)
        digits.chop(1);
    // 0 is no multiplier; only the results site's "0X" stands for none drawn.
    if (const auto value = rowtext::digits(digits, 1, 2); value && (*value != 0 || times)) {
        m_drawing->addOns.powerPlay = *value;
        return;
    }
    m_problems
        << QStringLiteral("%1 \"%2\" is not a Power Play multiplier").arg(name.toString(), rowtext::shortened(text));
}

void RowReading::doublePlay(QAnyStringView name, QByteArrayView text, char separator)
{
    if (rowtext::trimmed(text).isEmpty())
        return;
    DoublePlayNumbers numbers;
    int *const six[6] = {&numbers.whites[0], &numbers.whites[1], &numbers.whites[2],
                         &numbers.whites[3], &numbers.whites[4], &numbers.powerBall};
    const qsizetype before = m_problems.size();
    this->numbers(name, text, separator, 6, six);
    if (m_problems.size() == before)
        m_drawing->addOns.doublePlay = numbers;
}

void RowReading::doublePlay(const std::array<QString, 6> &names, const std::array<QByteArrayView, 6> &texts)
{
    int given = 0;
    for (QByteArrayView t : texts)
        given += rowtext::trimmed(t).isEmpty() ? 0 : 1;
    if (given == 0)
        return;
    DoublePlayNumbers numbers;
    const qsizetype before = m_problems.size();
    for (int k = 0; k < 6; ++k)
        number(names[k], texts[k], k < 5 ? &numbers.whites[k] : &numbers.powerBall);
    if (m_problems.size() == before)
        m_drawing->addOns.doublePlay = numbers;
}

QString fieldCountProblem(const CsvRecord &record, int headerFields)
{
    if (record.fieldCount() == headerFields)
        return {};
    return QStringLiteral("the row has %1 fields; the header has %2").arg(record.fieldCount()).arg(headerFields);
}

HeaderRows::HeaderRows(int fieldCount, std::vector<int> columns, QStringList names)
    : m_fieldCount(fieldCount)
    , m_columns(std::move(columns))
    , m_names(std::move(names))
{
}

QString HeaderRows::readRow(const CsvRecord &record, Drawing *drawing) const
{
    if (QString problem = fieldCountProblem(record, m_fieldCount); !problem.isEmpty())
        return problem;
    RowReading row(drawing);
    readValues(record, row);
    return row.problems();
}

} // namespace pbz
