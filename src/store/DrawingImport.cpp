#include "store/DrawingImport.h"

#include "store/DrawingCsv.h"
#include "store/DrawingRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace pbz {

namespace {

// Same date, same white balls in any order, same Powerball.
using DrawingKey = std::array<qint64, 7>;

DrawingKey keyOf(const Drawing &d)
{
    std::array<int, 5> whites = d.whites;
    std::sort(whites.begin(), whites.end());
    return {d.gameDate.toJulianDay(), whites[0], whites[1], whites[2], whites[3], whites[4], d.powerBall};
}

QString drawingsText(int n)
{
    return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(n);
}

struct InputRow {
    Drawing drawing;
    QString file;
    int line = 0;
};

// Reads one file: its drawings into rows, or its problems (sorted by line).
void readFile(const QString &file, const QDate &today, QVector<InputRow> *rows, ImportResult *result)
{
    auto refuse = [&](const QString &reason) { result->problems.push_back({file, 0, reason}); };
    const QFileInfo info(file);
    if (!info.exists())
        return refuse(QStringLiteral("the file does not exist"));
    if (info.isDir())
        return refuse(QStringLiteral("this is a folder, not a file"));
    if (info.size() > MaxImportFileBytes)
        return refuse(QStringLiteral("the file is too large (%1 bytes) to be a drawing history").arg(info.size()));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("the file cannot be read: %1").arg(f.errorString()));
    const QByteArray bytes = f.read(MaxImportFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("the file cannot be read: %1").arg(f.errorString()));
    if (bytes.size() > MaxImportFileBytes)
        return refuse(QStringLiteral("the file is too large to be a drawing history"));

    const CsvDrawings csv = readDrawingsCsv(bytes);
    if (!csv.fileError.isEmpty())
        return refuse(csv.fileError);

    QVector<ImportProblem> problems;
    for (const CsvRowError &e : csv.rowErrors)
        problems.push_back({file, e.line, e.reason});
    int more = csv.moreRowErrors;
    for (int i = 0; i < csv.drawings.size(); ++i) {
        const QString problem = drawingProblem(csv.drawings[i], today);
        if (!problem.isEmpty())
            problems.push_back({file, csv.lines[i], problem});
        else
            rows->push_back({csv.drawings[i], file, csv.lines[i]});
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ImportProblem &a, const ImportProblem &b) { return a.line < b.line; });
    if (problems.size() > CsvDrawings::MaxRowErrors) {
        more += static_cast<int>(problems.size()) - CsvDrawings::MaxRowErrors;
        problems.resize(CsvDrawings::MaxRowErrors);
    }
    result->problems += problems;
    result->moreProblems += more;
}

} // namespace

QString ImportProblem::text() const
{
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), reason);
    return QStringLiteral("%1, line %2: %3").arg(QDir::toNativeSeparators(file)).arg(line).arg(reason);
}

QString ImportResult::summary() const
{
    if (!ok) {
        if (!error.isEmpty())
            return QStringLiteral("Nothing was imported. %1").arg(error);
        const int n = static_cast<int>(problems.size()) + moreProblems;
        return QStringLiteral("Nothing was imported: %1 found.")
            .arg(n == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(n));
    }
    if (rowsRead == 0)
        return QStringLiteral("The input holds no drawings; nothing was imported.");
    QString text;
    if (created) {
        text =
            QStringLiteral("Created the drawing database %1 with %2.").arg(quotedPath(database), drawingsText(added));
        if (!keptBackup.isEmpty())
            text += QStringLiteral(" The backup copy found beside it is kept as %1.").arg(quotedPath(keptBackup));
    } else if (added > 0) {
        text = QStringLiteral("Added %1 to %2.").arg(drawingsText(added), quotedPath(database));
    } else {
        text =
            QStringLiteral("No new drawings: %1 already holds every drawing of the input.").arg(quotedPath(database));
    }
    QStringList skipped;
    if (alreadyStored > 0)
        skipped << QStringLiteral("%1 already stored").arg(drawingsText(alreadyStored));
    if (repeated > 0)
        skipped << QStringLiteral("%1 repeated in the input")
                       .arg(skipped.isEmpty() ? drawingsText(repeated) : QString::number(repeated));
    if (!skipped.isEmpty())
        text += QStringLiteral(" Skipped %1.").arg(skipped.join(QStringLiteral(" and ")));
    return text;
}

ImportResult importDrawings(const DrawingStore &store, const QStringList &files, const QDate &today)
{
    ImportResult result;
    result.database = store.path();

    QVector<InputRow> rows;
    for (const QString &file : files)
        readFile(file, today, &rows, &result);
    if (!result.problems.isEmpty() || result.moreProblems > 0)
        return result;
    result.rowsRead = static_cast<int>(rows.size());

    QVector<Drawing> stored;
    const bool exists = store.exists();
    if (exists && !store.readAll(&stored, &result.error))
        return result;

    std::set<DrawingKey> known;
    std::set<qint64> storedDates, inputDates;
    for (const Drawing &d : stored) {
        known.insert(keyOf(d));
        storedDates.insert(d.gameDate.toJulianDay());
    }
    const std::set<DrawingKey> storedKeys = known;

    QVector<Drawing> added;
    for (const InputRow &row : rows) {
        const DrawingKey key = keyOf(row.drawing);
        if (storedKeys.count(key)) {
            ++result.alreadyStored;
            continue;
        }
        if (!known.insert(key).second) {
            ++result.repeated;
            continue;
        }
        const qint64 day = row.drawing.gameDate.toJulianDay();
        const QString where = ImportProblem{row.file, row.line, {}}.text();
        if (storedDates.count(day))
            result.notes << QStringLiteral("%1another drawing is already stored for %2; both are kept")
                                .arg(where, row.drawing.gameDate.toString(Qt::ISODate));
        else if (inputDates.count(day))
            result.notes << QStringLiteral("%1an earlier row holds another drawing for %2; both are kept")
                                .arg(where, row.drawing.gameDate.toString(Qt::ISODate));
        inputDates.insert(day);
        added.push_back(row.drawing);
    }

    const qint64 total = static_cast<qint64>(stored.size()) + added.size();
    if (total > std::numeric_limits<qint16>::max()) {
        result.error = QStringLiteral("The drawing database would hold %1 drawings; the history can count at most "
                                      "32,767.")
                           .arg(total);
        return result;
    }
    if (added.isEmpty()) {
        result.ok = true;
        return result;
    }
    if (!exists) {
        if (!store.create(added, &result.error, &result.keptBackup))
            return result;
        result.created = true;
    } else if (!store.appendDrawings(added, &result.error)) {
        return result;
    }
    result.added = static_cast<int>(added.size());
    result.ok = true;
    return result;
}

} // namespace pbz
