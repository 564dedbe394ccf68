#include "store/DrawingCsv.h"

#include <QFile>
#include <QStringList>
#include <optional>

namespace pbz {

namespace {

constexpr const char *ColumnNames[7] = {"GameDate", "Ball1", "Ball2", "Ball3", "Ball4", "Ball5", "PowerBall"};

// One record of the CSV text: its fields and the line it starts on.
struct Record {
    int line = 0;
    QStringList fields;
    QString error; // the record could not be split into fields
};

// Splits CSV text into records. Quoted fields may hold commas, quotes written twice
// and line breaks; spaces around a field are dropped. A quote that is never closed
// ends the text with an error on the record it opened.
class CsvTokenizer {
public:
    explicit CsvTokenizer(QStringView text)
        : m_text(text)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool unclosedQuote() const { return m_unclosed; }

    Record next()
    {
        Record record;
        record.line = m_line;
        for (;;) {
            QString field;
            skipBlanks();
            if (peek() == u'"') {
                ++m_pos;
                if (!readQuoted(&field)) {
                    record.error = QStringLiteral("a quoted field is not closed before the end of the file");
                    m_unclosed = true;
                    m_pos = m_text.size();
                    record.fields << field;
                    return record;
                }
                skipBlanks();
                if (!atEnd() && peek() != u',' && !atLineEnd() && record.error.isEmpty())
                    record.error =
                        QStringLiteral("field %1 has text after its closing quote").arg(record.fields.size() + 1);
                // Keep whatever follows in the field so the record still splits.
                while (!atEnd() && peek() != u',' && !atLineEnd())
                    ++m_pos;
            } else {
                const qsizetype start = m_pos;
                while (!atEnd() && peek() != u',' && !atLineEnd())
                    ++m_pos;
                field = m_text.mid(start, m_pos - start).trimmed().toString();
            }
            record.fields << field;
            if (!atEnd() && peek() == u',') {
                ++m_pos;
                continue;
            }
            skipLineEnd();
            return record;
        }
    }

private:
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    bool atLineEnd() const { return peek() == u'\n' || peek() == u'\r'; }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == u' ' || peek() == u'\t'))
            ++m_pos;
    }

    // Consumes one line end (CRLF, LF or CR) and counts it.
    void skipLineEnd()
    {
        if (atEnd())
            return;
        if (peek() == u'\r') {
            ++m_pos;
            if (peek() == u'\n')
                ++m_pos;
        } else {
            ++m_pos;
        }
        ++m_line;
    }

    // Reads a quoted field after its opening quote, up to and including the closing one.
    bool readQuoted(QString *field)
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'"') {
                ++m_pos;
                if (peek() != u'"')
                    return true;
                ++m_pos;
                *field += u'"';
            } else if (c == u'\r' || c == u'\n') {
                skipLineEnd();
                *field += u'\n';
            } else {
                *field += c;
                ++m_pos;
            }
        }
        return false;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_unclosed = false;
};

bool isBlank(const Record &record)
{
    for (const QString &f : record.fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// Digits only, at most maxDigits of them.
std::optional<int> digits(QStringView text, int minDigits, int maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A time of day H:MM or H:MM:SS (24 hours), which a date may carry.
bool isTimeOfDay(QStringView text)
{
    const auto parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const auto h = digits(parts[0], 1, 2);
    const auto m = digits(parts[1], 2, 2);
    const auto s = parts.size() == 3 ? digits(parts[2], 2, 2) : std::optional<int>(0);
    return h && m && s && *h < 24 && *m < 60 && *s < 60;
}

// YYYY-MM-DD, M/D/YYYY or M/D/YY, optionally followed by a space (or T) and a time.
QDate parseDate(QStringView text)
{
    qsizetype split = text.indexOf(u' ');
    if (split < 0)
        split = text.indexOf(u'T');
    if (split >= 0) {
        if (!isTimeOfDay(text.mid(split + 1).trimmed()))
            return {};
        text = text.left(split);
    }
    if (text.contains(u'-')) {
        const auto parts = text.split(u'-');
        if (parts.size() != 3)
            return {};
        const auto y = digits(parts[0], 4, 4), m = digits(parts[1], 1, 2), d = digits(parts[2], 1, 2);
        return y && m && d ? QDate(*y, *m, *d) : QDate();
    }
    const auto parts = text.split(u'/');
    if (parts.size() != 3)
        return {};
    const auto m = digits(parts[0], 1, 2), d = digits(parts[1], 1, 2);
    auto y = parts[2].size() == 2 ? digits(parts[2], 2, 2) : digits(parts[2], 4, 4);
    if (!m || !d || !y)
        return {};
    if (parts[2].size() == 2)
        *y += *y < 30 ? 2000 : 1900;
    return QDate(*y, *m, *d);
}

std::optional<int> parseWholeNumber(QStringView text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString shortened(const QString &text)
{
    QString t = text;
    t.replace(u'\n', u' ');
    return t.size() > 40 ? t.left(37) + QStringLiteral("...") : t;
}

// The byte index of the first byte that breaks UTF-8, or -1.
qsizetype invalidUtf8At(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int more = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return i;
        }
        if (i + more >= n)
            return i;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += more + 1;
    }
    return -1;
}

// Why the bytes are no text at all, or an empty string.
QString notTextReason(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("UTF-16 text; save it as UTF-8 (or plain ASCII) text");
    if (bytes.size() >= 20 && (bytes.mid(4, 15) == "Standard Jet DB" || bytes.mid(4, 15) == "Standard ACE DB"))
        return QStringLiteral("an Access database, not a CSV file; export its table first with "
                              "\"mdb-export DATABASE GameData > history.csv\"");
    if (bytes.startsWith(QByteArray("SQLite format 3\0", 16)))
        return QStringLiteral("an SQLite database, not a CSV file");
    if (bytes.contains('\0'))
        return QStringLiteral("not a text file");
    const qsizetype bad = invalidUtf8At(bytes);
    if (bad >= 0)
        return QStringLiteral("not UTF-8 text (line %1 holds a byte that is not UTF-8); save it as UTF-8")
            .arg(bytes.left(bad).count('\n') + 1);
    return {};
}

QString expectedHeader()
{
    QStringList names;
    for (const char *n : ColumnNames)
        names << QString::fromLatin1(n);
    return names.join(u',');
}

// Finds the seven columns in the header. Returns an empty string and fills columns, or
// the reason the header is not one of a drawing file.
QString mapHeader(const Record &header, std::array<int, 7> *columns)
{
    columns->fill(-1);
    for (int i = 0; i < header.fields.size(); ++i) {
        for (int k = 0; k < 7; ++k) {
            if (header.fields[i].compare(QLatin1String(ColumnNames[k]), Qt::CaseInsensitive) != 0)
                continue;
            if ((*columns)[k] >= 0)
                return QStringLiteral("not a drawing CSV file: the header names the column %1 twice")
                    .arg(QLatin1String(ColumnNames[k]));
            (*columns)[k] = i;
        }
    }
    QStringList missing;
    for (int k = 0; k < 7; ++k)
        if ((*columns)[k] < 0)
            missing << QString::fromLatin1(ColumnNames[k]);
    if (missing.isEmpty())
        return {};
    if (!header.fields.isEmpty() && parseDate(header.fields[0]).isValid())
        return QStringLiteral("not a drawing CSV file: its first line must be the header %1, but it starts "
                              "with a drawing")
            .arg(expectedHeader());
    const QString line = header.fields.join(u',');
    QString hint;
    if (header.fields.size() == 1 && (line.contains(u';') || line.contains(u'\t')))
        hint = QStringLiteral(" (fields must be separated by commas)");
    return QStringLiteral("not a drawing CSV file: its first line must be the header %1; it lacks %2%3")
        .arg(expectedHeader(), missing.join(QStringLiteral(", ")), hint);
}

// Reads one data record into a drawing, or says what is wrong with it.
QString readRow(const Record &record, const std::array<int, 7> &columns, int fieldCount, Drawing *drawing)
{
    if (!record.error.isEmpty())
        return record.error;
    if (record.fields.size() != fieldCount)
        return QStringLiteral("the row has %1 fields; the header has %2").arg(record.fields.size()).arg(fieldCount);
    QStringList problems;
    const QString dateText = record.fields[columns[0]].trimmed();
    if (dateText.isEmpty()) {
        problems << QStringLiteral("GameDate is empty");
    } else {
        drawing->gameDate = parseDate(dateText);
        if (!drawing->gameDate.isValid())
            problems
                << QStringLiteral("GameDate \"%1\" is not a date (YYYY-MM-DD or M/D/YYYY)").arg(shortened(dateText));
    }
    for (int k = 1; k < 7; ++k) {
        const QString text = record.fields[columns[k]].trimmed();
        const QLatin1String name(ColumnNames[k]);
        if (text.isEmpty()) {
            problems << QStringLiteral("%1 is empty").arg(name);
            continue;
        }
        const auto value = parseWholeNumber(text);
        if (!value) {
            problems << QStringLiteral("%1 \"%2\" is not a whole number").arg(name, shortened(text));
            continue;
        }
        (k < 6 ? drawing->whites[k - 1] : drawing->powerBall) = *value;
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace

CsvDrawings readDrawingsCsv(const QByteArray &bytes)
{
    CsvDrawings result;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (body.trimmed().isEmpty()) {
        result.fileError = QStringLiteral("the file is empty");
        return result;
    }
    if (const QString reason = notTextReason(body); !reason.isEmpty()) {
        result.fileError = reason;
        return result;
    }
    const QString text = QString::fromUtf8(body);
    CsvTokenizer tokenizer(text);

    Record header;
    while (!tokenizer.atEnd()) {
        header = tokenizer.next();
        if (!isBlank(header) || !header.error.isEmpty())
            break;
    }
    if (!header.error.isEmpty()) {
        result.fileError = QStringLiteral("not a drawing CSV file: in its header, %1").arg(header.error);
        return result;
    }
    std::array<int, 7> columns{};
    if (const QString reason = mapHeader(header, &columns); !reason.isEmpty()) {
        result.fileError = reason;
        return result;
    }
    const int fieldCount = static_cast<int>(header.fields.size());

    while (!tokenizer.atEnd()) {
        const Record record = tokenizer.next();
        if (record.error.isEmpty() && isBlank(record))
            continue;
        Drawing drawing;
        const QString problem = readRow(record, columns, fieldCount, &drawing);
        if (!problem.isEmpty()) {
            if (result.rowErrors.size() < CsvDrawings::MaxRowErrors)
                result.rowErrors.push_back({record.line, problem});
            else
                ++result.moreRowErrors;
            continue;
        }
        result.drawings.push_back(drawing);
        result.lines.push_back(record.line);
    }
    return result;
}

bool parseDrawingsCsv(const QByteArray &text, QVector<Drawing> *drawings, QString *error)
{
    CsvDrawings read = readDrawingsCsv(text);
    if (!read.ok()) {
        if (error)
            *error =
                !read.fileError.isEmpty()
                    ? read.fileError
                    : QStringLiteral("line %1: %2").arg(read.rowErrors.front().line).arg(read.rowErrors.front().reason);
        return false;
    }
    *drawings = std::move(read.drawings);
    return true;
}

QByteArray writeDrawingsCsv(const QVector<Drawing> &drawings)
{
    QByteArray out = expectedHeader().toLatin1() + '\n';
    out.reserve(out.size() + drawings.size() * 32);
    for (const Drawing &d : drawings) {
        out += d.gameDate.toString(Qt::ISODate).toLatin1();
        for (int w : d.whites)
            out += ',' + QByteArray::number(w);
        out += ',' + QByteArray::number(d.powerBall) + '\n';
    }
    return out;
}

QVector<Drawing> bundledHistory()
{
    QFile file(QStringLiteral(":/data/powerball-1997-2005.csv"));
    QVector<Drawing> drawings;
    if (file.open(QIODevice::ReadOnly))
        parseDrawingsCsv(file.readAll(), &drawings, nullptr);
    return drawings;
}

} // namespace pbz
