/*
 * Builds the text of dates, counts, file paths and message sentences from plain values; apart from
 * one compiled regular expression nothing is kept between calls. The date functions form a chain:
 * the locale gives a format, the format gives the short text, and the "Last Date" text puts a
 * cutoff test in front of that. The messages about the database file quote its path through one
 * shared helper, so that they name it alike.
 */
#include "services/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonValue>
#include <QRegularExpression>
#include <algorithm>

namespace pbz {

QString shortDateFormat(const QLocale &locale)
{
    // The C locale gets its fixed pattern here and does not reach the widening below.
    if (locale.language() == QLocale::C)
        return QStringLiteral("M/d/yyyy");
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Widen a two-digit year to four digits; leave a four-digit one alone.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // The lookarounds demand exactly two y: "M/d/yy" becomes "M/d/yyyy", while "dd.MM.yyyy" holds
    // no pair without a y beside it and stays as it is.
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString shortDateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, shortDateFormat(locale));
}

QString FormatLastDrawn(const QDate &date, const QLocale &locale)
{
    // The zero date of 1899 lies before the cutoff, so a number without a drawing needs no test of
    // its own.
    if (date <= neverCutoff())
        return QStringLiteral("Never");
    return shortDateText(date, locale);
}

QString statusBarDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString groupedCount(qint64 value, const QLocale &locale)
{
    // The sign is set aside so that the grouping counts digits alone; it goes back in front at the
    // end.
    const QString digits = QString::number(value < 0 ? -value : value);
    const QString separator = locale.language() == QLocale::C ? QStringLiteral(",") : locale.groupSeparator();
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits is left: 1234567 gets one at i = 1
        // (6 left) and i = 4 (3 left). Without i > 0, 123456 would begin with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return value < 0 ? QStringLiteral("-") + out : out;
}

QJsonValue jsonDate(const QDate &date)
{
    return date.isValid() && date != zeroDate() ? QJsonValue(date.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QString gameText(int whiteMax, int powerMax)
{
    return QStringLiteral("white balls 1 to %1, Powerball 1 to %2").arg(whiteMax).arg(powerMax);
}

QStringList wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the joining space: at width 10, "winning" takes a two-letter word (7 + 1 + 2)
        // but not a three-letter one.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString rowsLeftOutText(int rows)
{
    return QStringLiteral("%1 left out because a date or a ball number is empty or out of range")
        .arg(rows == 1 ? QStringLiteral("1 stored row was") : QStringLiteral("%1 stored rows were").arg(rows));
}

QString historyChangedText(int newDrawings)
{
    QString what;
    if (newDrawings == 1)
        what = QStringLiteral("1 new drawing");
    else if (newDrawings > 1)
        what = QStringLiteral("%1 new drawings").arg(newDrawings);
    else if (newDrawings == 0)
        what = QStringLiteral("no new drawings; stored drawings or their add-ons changed");
    else if (newDrawings == -1)
        what = QStringLiteral("1 drawing fewer");
    else
        what = QStringLiteral("%1 drawings fewer").arg(-newDrawings);
    return QStringLiteral("The history changed since this was computed (%1)").arg(what);
}

QString quotedPath(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

QString inUseMessage(const QString &path)
{
    return QStringLiteral("The drawing database %1 is in use by another program. Try again in a moment.")
        .arg(quotedPath(path));
}

QString missingFileText(const QString &path)
{
    const QFileInfo info(path);
    // The folder test comes first because a folder also exists and would get the vaguer message
    // below.
    if (info.isDir())
        return QStringLiteral("The drawing database %1 is a folder, not a database file.").arg(quotedPath(path));
    if (info.exists())
        return QStringLiteral("The drawing database %1 is not a regular file.").arg(quotedPath(path));
    return QStringLiteral("The drawing database %1 does not exist.").arg(quotedPath(path));
}

QString oneLineText(const QString &text, int maxChars)
{
    QString line;
    line.reserve(std::min<qsizetype>(text.size(), maxChars + 1));
    for (const QChar c : text) {
        // Stopping at maxChars + 1 characters spares walking a very long text to its end.
        if (line.size() > maxChars)
            break;
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f')
            line += u' ';
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            line += c;
    }
    line = line.trimmed();
    if (line.size() <= maxChars)
        return line;
    // The dots count towards the limit: of 100 characters, 97 are text.
    qsizetype cut = std::max(0, maxChars - 3);
    if (cut > 0 && line[cut - 1].isHighSurrogate())
        --cut; // never half a character
    return line.left(cut).trimmed() + QStringLiteral("...");
}

} // namespace pbz
