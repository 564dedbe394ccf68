#include "store/DrawingImport.h"

#include "store/BundledHistory.h"
#include "store/DrawingCsv.h"
#include "store/DrawingRules.h"
#include "store/SaveTarget.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace pbz {

namespace {

// Same date, same white balls in any order, same Powerball.
using DrawingKey = std::array<qint64, 7>;

// Sorts a copy of the whites, so the drawing keeps its own order while 5 4 3 2 1 and 1 2 3 4 5 get
// the same key. The Powerball stays in the last slot, unsorted: 1 2 3 4 5 with Powerball 6 must
// differ from 1 2 3 4 6 with Powerball 5.
DrawingKey keyOf(const Drawing &d)
{
    std::array<int, 5> whites = d.whites;
    std::sort(whites.begin(), whites.end());
    return {d.gameDate.toJulianDay(), whites[0], whites[1], whites[2], whites[3], whites[4], d.powerBall};
}

struct KeyHash {
    size_t operator()(const DrawingKey &key) const noexcept
    {
        // Multiplying before each XOR makes the slot of a value matter, not just the value. The
        // unsigned arithmetic wraps on overflow, which is well defined.
        size_t h = 0;
        for (qint64 v : key)
            h = h * 1000003u ^ std::hash<qint64>()(v);
        return h;
    }
};

QString drawingsText(int n)
{
    return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(n);
}

// A drawing of the input, kept once however often it appears.
struct InputRow {
    Drawing drawing;
    int file = 0; // index into the file list
    // The line of the first appearance; later repeats only raise occurrences.
    int line = 0;
    int occurrences = 1;
};

// What the reading of the inputs gathers.
struct Reading {
    Reading(QStringList names, const QDate &today, const ImportProgress &progress)
        : names(std::move(names))
        , today(today)
        , progress(progress)
    {
    }

    const QStringList names; // the inputs as the messages name them
    const QDate &today;
    const ImportProgress &progress;
    qint64 totalBytes = 0;
    qint64 doneBytes = 0; // bytes of the inputs finished before the current one
    QVector<InputRow> rows;
    std::unordered_map<DrawingKey, int, KeyHash> index; // key -> position in rows
    bool stop = false;                                  // cancelled, or the limit is certain
};

// Streams one input: keeps its new drawings in reading.rows, lists its problems.
void readInput(int inputIndex, QIODevice &input, Reading &reading, ImportResult *result)
{
    const QString &name = reading.names[inputIndex];
    auto refuse = [&](const QString &reason) { result->problems.push_back({name, 0, reason}); };
    DrawingCsvReader reader(input);
    QVector<ImportProblem> problems;
    int more = 0;
    auto problem = [&](int line, const QString &reason) {
        if (problems.size() < CsvDrawings::MaxRowErrors)
            problems.push_back({name, line, reason});
        else
            ++more;
    };
    qint64 reported = 0;
    for (;;) {
        if (reading.progress && reader.bytesRead() - reported >= CsvTokenizer::BlockBytes) {
            reported = reader.bytesRead();
            if (!reading.progress(reading.doneBytes + reported, reading.totalBytes)) {
                result->cancelled = true;
                reading.stop = true;
                return;
            }
        }
        if (reader.bytesRead() > MaxImportFileBytes)
            return refuse(QStringLiteral("the file is too large to be a drawing history"));
        const DrawingCsvReader::Status status = reader.next();
        if (status == DrawingCsvReader::Status::End)
            break;
        if (status == DrawingCsvReader::Status::FileError)
            return refuse(reader.fileError());
        if (status == DrawingCsvReader::Status::BadRow) {
            problem(reader.line(), reader.problem());
            continue;
        }
        const Drawing &drawing = reader.drawing();
        const DrawingKey key = keyOf(drawing);
        // A repeat of a kept drawing passed the same checks already, but for add-ons it
        // may bring: those must agree with the kept ones and meet their rules.
        if (const auto kept = reading.index.find(key); kept != reading.index.end()) {
            InputRow &first = reading.rows[kept->second];
            if (drawing.addOns != first.drawing.addOns) {
                if (const QString why = addOnsDisagreement(drawing.addOns, first.drawing.addOns); !why.isEmpty()) {
                    problem(reader.line(), QStringLiteral("the drawing of %1 here has %2 that %3, line %4 gives it")
                                               .arg(drawing.gameDate.toString(Qt::ISODate), why,
                                                    QFileInfo(reading.names[first.file]).fileName())
                                               .arg(first.line));
                    continue;
                }
                if (const QString why = addOnsProblem(drawing); !why.isEmpty()) {
                    problem(reader.line(), why);
                    continue;
                }
                first.drawing.addOns.fillFrom(drawing.addOns);
            }
            ++result->rowsRead;
            ++first.occurrences;
            continue;
        }
        if (const QString why = drawingProblem(drawing, reading.today); !why.isEmpty()) {
            problem(reader.line(), why);
            continue;
        }
        ++result->rowsRead;
        reading.index.emplace(key, static_cast<int>(reading.rows.size()));
        reading.rows.push_back({drawing, inputIndex, reader.line(), 1});
        if (reading.rows.size() > DrawingStore::MaxDrawings) {
            // More different drawings than the history can count, whatever is stored.
            result->error = QStringLiteral("The files hold more than %1 different drawings; the history can count at "
                                           "most %1.")
                                .arg(groupedCount(DrawingStore::MaxDrawings));
            reading.stop = true;
            break;
        }
    }
    reading.doneBytes += reader.bytesRead();
    result->problems += problems;
    result->moreProblems += more;
}

// Opens one file of the input and streams it (readInput).
void readFile(int fileIndex, Reading &reading, ImportResult *result)
{
    const QString &file = reading.names[fileIndex];
    auto refuse = [&](const QString &reason) { result->problems.push_back({file, 0, reason}); };
    QFile f;
    if (const QString refusal = openUserFile(f, file, MaxImportFileBytes); !refusal.isEmpty())
        return refuse(refusal);
    readInput(fileIndex, f, reading, result);
}

// Chooses the input rows that are not stored yet, in input order, and counts the rest;
// and the stored drawings to which the input adds add-ons (a multiplier or a Double Play
// drawing the database does not know). A date holds one drawing: a row whose date holds
// another drawing in the database, or whose add-ons disagree with the stored ones, is a
// conflict, one whose date an earlier row gave other numbers a bad row; either way false
// is returned and nothing may be written.
bool chooseNew(const Reading &reading, const QVector<Drawing> &stored, QVector<Drawing> *toAdd,
               QVector<Drawing> *addOns, ImportResult *result)
{
    std::unordered_map<DrawingKey, const Drawing *, KeyHash> storedKeys;
    std::unordered_map<qint64, const Drawing *> storedDates;
    std::unordered_map<qint64, const InputRow *> inputDates;
    QDate latest;
    for (const Drawing &d : stored) {
        storedKeys.emplace(keyOf(d), &d);
        storedDates.emplace(d.gameDate.toJulianDay(), &d);
        if (!latest.isValid() || d.gameDate > latest)
            latest = d.gameDate;
    }
    result->alreadyStored = 0;
    result->repeated = 0;
    result->addOnsAdded = 0;
    result->conflicts.clear();
    toAdd->clear();
    addOns->clear();
    QDate first, last;
    for (const InputRow &row : reading.rows) {
        const QString date = row.drawing.gameDate.toString(Qt::ISODate);
        const QString &name = reading.names[row.file];
        if (const auto same = storedKeys.find(keyOf(row.drawing)); same != storedKeys.end()) {
            result->alreadyStored += row.occurrences;
            // Compared with what the program shows for the drawing: the stored add-ons and,
            // where the database knows none, the published ones. The database keeps what
            // the row brings where it holds no valid value of its own.
            const Drawing &kept = *same->second;
            const DrawingAddOns known = addOnsProblem(kept).isEmpty() ? kept.addOns : DrawingAddOns{};
            if (const QString why = shownAddOnsDisagreement(row.drawing.addOns, kept); !why.isEmpty()) {
                result->conflicts.push_back(
                    {name, row.line, QStringLiteral("the drawing of %1 here has %2").arg(date, why)});
            } else if (known.lacksAnyOf(row.drawing.addOns)) {
                addOns->push_back(row.drawing);
                ++result->addOnsAdded;
            }
            continue;
        }
        result->repeated += row.occurrences - 1;
        const qint64 day = row.drawing.gameDate.toJulianDay();
        if (const auto other = storedDates.find(day); other != storedDates.end()) {
            result->conflicts.push_back(
                {name, row.line,
                 QStringLiteral("the drawing of %1 here is %2, but the one stored for that "
                                "date is %3")
                     .arg(date, drawingNumbersText(row.drawing), drawingNumbersText(*other->second))});
            continue;
        }
        if (const auto earlier = inputDates.find(day); earlier != inputDates.end()) {
            const InputRow &first = *earlier->second;
            result->problems.push_back(
                {name, row.line,
                 QStringLiteral("the drawing of %1 here is %2, but %3, line %4 gives that date %5")
                     .arg(date, drawingNumbersText(row.drawing), QFileInfo(reading.names[first.file]).fileName())
                     .arg(first.line)
                     .arg(drawingNumbersText(first.drawing))});
            continue;
        }
        // A new drawing's add-ons, too, agree with the published ones, whatever the
        // database held before.
        Drawing numbers = row.drawing;
        numbers.addOns = {};
        if (const QString why = shownAddOnsDisagreement(row.drawing.addOns, numbers); !why.isEmpty()) {
            result->conflicts.push_back(
                {name, row.line, QStringLiteral("the drawing of %1 here has %2").arg(date, why)});
            continue;
        }
        inputDates.emplace(day, &row);
        toAdd->push_back(row.drawing);
        if (!first.isValid() || row.drawing.gameDate < first)
            first = row.drawing.gameDate;
        if (!last.isValid() || row.drawing.gameDate > last)
            last = row.drawing.gameDate;
    }
    if (!result->conflicts.isEmpty() || !result->problems.isEmpty()) {
        toAdd->clear();
        addOns->clear();
        result->addOnsAdded = 0;
        return false;
    }
    result->firstAdded = first;
    result->lastAdded = last;
    result->latestStored = last.isValid() && (!latest.isValid() || last > latest) ? last : latest;
    return true;
}

// The import once every input is read: checks the outcome of the reading, then creates
// the database or appends to it.
void storeReading(const DrawingStore &store, const Reading &reading, const ImportProgress &progress,
                  ImportResult &result)
{
    if (result.cancelled || !result.error.isEmpty() || !result.problems.isEmpty() || result.moreProblems > 0)
        return;
    if (progress && !progress(reading.totalBytes, reading.totalBytes)) {
        result.cancelled = true;
        return;
    }
    if (reading.rows.isEmpty()) {
        result.ok = true;
        return;
    }

    QVector<Drawing> toAdd, addOns;
    if (!store.exists()) {
        if (!chooseNew(reading, {}, &toAdd, &addOns, &result))
            return;
        if (store.create(toAdd, &result.error, &result.keptBackup)) {
            result.created = true;
            result.added = static_cast<int>(toAdd.size());
            result.ok = true;
            return;
        }
        if (!store.exists())
            return;
        // Another program created the database meanwhile: append to it instead. The
        // backup that the attempt moved aside stays named in the result.
        result.error.clear();
    }
    const bool appended = store.appendChosen(
        [&](const QVector<Drawing> &stored, QVector<Drawing> *chosen, QVector<Drawing> *chosenAddOns, QString *) {
            const bool chosenOk = chooseNew(reading, stored, chosen, chosenAddOns, &result);
            result.added = static_cast<int>(chosen->size());
            return chosenOk;
        },
        &result.error);
    if (!appended) {
        result.added = 0;
        result.addOnsAdded = 0;
        result.firstAdded = result.lastAdded = QDate();
        return;
    }
    result.ok = true;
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
    if (cancelled)
        return QStringLiteral("The import was cancelled; nothing was changed.");
    if (!ok) {
        if (!error.isEmpty())
            return QStringLiteral("Nothing was imported. %1").arg(error);
        const int n = static_cast<int>(problems.size() + conflicts.size()) + moreProblems;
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
    } else if (addOnsAdded > 0) {
        text = QStringLiteral("No new drawings in %1.").arg(quotedPath(database));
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
    if (addOnsAdded > 0)
        text += QStringLiteral(" Added the Power Play or Double Play numbers of %1 already stored.")
                    .arg(drawingsText(addOnsAdded));
    return text;
}

QString drawingNumbersText(const Drawing &drawing)
{
    QStringList whites;
    for (int w : drawing.whites)
        whites << QString::number(w);
    return QStringLiteral("%1, Powerball %2").arg(whites.join(u' ')).arg(drawing.powerBall);
}

ImportResult importDrawings(const DrawingStore &store, const QStringList &files, const QDate &today,
                            const ImportProgress &progress)
{
    ImportResult result;
    result.database = store.path();

    Reading reading(files, today, progress);
    for (const QString &file : files)
        reading.totalBytes += std::max<qint64>(0, QFileInfo(file).size());
    for (int i = 0; i < files.size() && !reading.stop; ++i)
        readFile(i, reading, &result);
    storeReading(store, reading, progress, result);
    return result;
}

ImportResult importDrawingsData(const DrawingStore &store, const QString &name, const QByteArray &data,
                                const QDate &today, const ImportProgress &progress)
{
    ImportResult result;
    result.database = store.path();

    Reading reading({name}, today, progress);
    reading.totalBytes = data.size();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    readInput(0, buffer, reading, &result);
    storeReading(store, reading, progress, result);
    return result;
}

} // namespace pbz
