#pragma once

#include "store/Drawing.h"
#include "store/DrawingStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace pbz {

// A reason an input was refused: the file, the line (0 for the file as a whole) and why.
struct ImportProblem {
    QString file;
    int line = 0;
    QString reason;

    // "history.csv, line 12: white ball 3 is 54, not a number from 1 to 53"
    QString text() const;
};

struct ImportResult {
    // True when the input was accepted: every drawing of it is now stored (including
    // when all of them already were). False leaves the database as it was.
    bool ok = false;
    bool cancelled = false; // the progress callback asked to stop; nothing was changed
    bool created = false;   // the database did not exist and was created with the drawings
    QString keptBackup;     // where an earlier backup beside the created database was kept

    QString database;      // the database file, as named to the import
    int rowsRead = 0;      // drawings read from the files
    int added = 0;         // drawings appended
    int alreadyStored = 0; // skipped: same date and numbers as a stored drawing
    int repeated = 0;      // skipped: same date and numbers as an earlier row of the input
    int addOnsAdded = 0;   // stored drawings whose Power Play or Double Play numbers were added

    // Why nothing was imported: every bad row of every file (up to a limit per file,
    // the rest counted in moreProblems), or a file that could not be read at all.
    QVector<ImportProblem> problems;
    int moreProblems = 0;
    // A failure of the database itself (unreadable, locked, the backup failed), or more
    // drawings than the history can count.
    QString error;
    // The rows whose date holds another drawing in the database, each naming the date and
    // both drawings (a date holds one drawing). Any one imports nothing.
    QVector<ImportProblem> conflicts;

    // The new drawings' first and last dates (invalid when none was added), and the
    // latest drawing the database holds after the import (invalid when it holds none or
    // the import failed before reading it).
    QDate firstAdded;
    QDate lastAdded;
    QDate latestStored;

    // One or two sentences for the user: what was added and skipped, or why not.
    QString summary() const;
};

// "5 12 23 34 45, Powerball 7": a drawing's numbers as the messages name them.
QString drawingNumbersText(const Drawing &drawing);

// Told now and then how far the reading of the files has come: bytes read of all the
// files' bytes (total is 0 when the sizes are unknown). Returning false cancels the
// import, which then changes nothing.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads the CSV files (see DrawingCsvReader) as streams, checks every row with the
// entry dialog's rules for the given today, and appends the new drawings to the store
// in one transaction after the backup copy. All or nothing over all files: one bad row
// in any file imports nothing and every bad row is listed. Rows with the same date and
// numbers (white balls in any order) as a stored drawing, or as an earlier row of the
// input, are skipped and counted; the stored drawings are read under the write lock
// that the append holds (see DrawingStore::appendChosen), so two imports at once never
// add a drawing twice. A date holds one drawing: a row giving a stored date other numbers
// is a conflict (ImportResult::conflicts), one giving an earlier row's date other numbers
// a bad row; either imports nothing. The add-ons of a row (Power Play, Double Play) are
// checked by their date's rules; those of a stored drawing are added where the database
// does not know them, and any that disagree with those the program shows for the drawing
// (stored, or published: shownAddOnsDisagreement) are a conflict, as are a new drawing's
// that disagree with the published ones. A missing database is created holding
// the imported drawings (no backup: there was nothing to copy); it is not created when the files hold no drawing.
// Refuses an import that would leave more drawings than the history can count, and stops reading as soon as that is
// certain: memory grows with the drawings kept, never with the size of the files.
ImportResult importDrawings(const DrawingStore &store, const QStringList &files, const QDate &today,
                            const ImportProgress &progress = {});

// As importDrawings, for one input already in memory (a downloaded file): `name` stands
// for the file in the problems and remarks.
ImportResult importDrawingsData(const DrawingStore &store, const QString &name, const QByteArray &data,
                                const QDate &today, const ImportProgress &progress = {});

// Largest CSV file read, far above any drawing history.
constexpr qint64 MaxImportFileBytes = 64LL * 1024 * 1024;

} // namespace pbz
