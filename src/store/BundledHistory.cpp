#include "store/BundledHistory.h"

#include "store/DrawingCsv.h"
#include "store/DrawingRules.h"
#include "store/DrawingStore.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace pbz {

namespace {

// The published add-ons: GameDate,PowerPlay,DPBall1..DPBall5,DPPowerBall, a field empty
// where nothing was published.
QHash<QDate, DrawingAddOns> bundledAddOns()
{
    QHash<QDate, DrawingAddOns> addOns;
    QFile file(QStringLiteral(":/data/powerball-addons-2001-2026.csv"));
    if (!file.open(QIODevice::ReadOnly))
        return addOns;
    file.readLine(); // the header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        if (fields.size() != 8)
            continue;
        const QDate date = QDate::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        DrawingAddOns a;
        a.powerPlay = fields[1].toInt();
        bool ok = true;
        DoublePlayNumbers dp;
        for (int k = 0; k < 6 && ok; ++k)
            (k < 5 ? dp.whites[k] : dp.powerBall) = fields[2 + k].toInt(&ok);
        if (ok)
            a.doublePlay = dp;
        if (date.isValid() && !a.isEmpty())
            addOns.insert(date, a);
    }
    return addOns;
}

} // namespace

QVector<Drawing> bundledDrawings(BundledHistory history)
{
    QFile file(history == BundledHistory::Designed ? QStringLiteral(":/data/powerball-1997-2005.csv")
                                                   : QStringLiteral(":/data/powerball-1997-2026.csv"));
    QVector<Drawing> drawings;
    if (file.open(QIODevice::ReadOnly))
        parseDrawingsCsv(file.readAll(), &drawings, nullptr);
    const QHash<QDate, DrawingAddOns> addOns = bundledAddOns();
    for (Drawing &d : drawings)
        d.addOns = addOns.value(d.gameDate);
    return drawings;
}

DrawingAddOns publishedAddOns(const Drawing &drawing)
{
    // Read once per run: the whole bundled history with its add-ons, by date.
    static const QHash<QDate, Drawing> published = [] {
        QHash<QDate, Drawing> byDate;
        for (const Drawing &d : bundledDrawings(BundledHistory::Whole))
            if (!d.addOns.isEmpty())
                byDate.insert(d.gameDate, d);
        return byDate;
    }();
    const auto it = published.constFind(drawing.gameDate);
    if (it == published.constEnd() || !sameNumbers(drawing, *it))
        return {};
    return it->addOns;
}

void fillPublishedAddOns(Drawing &drawing)
{
    if (drawing.addOns.powerPlay == 0 || !drawing.addOns.doublePlay)
        drawing.addOns.fillFrom(publishedAddOns(drawing));
}

QString shownAddOnsDisagreement(const DrawingAddOns &addOns, const Drawing &stored)
{
    // The stored ones count where they meet their rules, as the history reads them.
    const DrawingAddOns kept = addOnsProblem(stored).isEmpty() ? stored.addOns : DrawingAddOns{};
    // What the published files fill in: only where the database knows nothing.
    DrawingAddOns filled = publishedAddOns(stored);
    if (kept.powerPlay != 0)
        filled.powerPlay = 0;
    if (kept.doublePlay)
        filled.doublePlay.reset();
    QStringList parts;
    if (const QString why = addOnsDisagreement(addOns, kept); !why.isEmpty())
        parts << why + QStringLiteral(" stored for that date");
    if (const QString why = addOnsDisagreement(addOns, filled); !why.isEmpty())
        parts << why + QStringLiteral(" published for that date");
    return parts.join(QStringLiteral(" and "));
}

void addBundledAddOns(SQLite::Database &db)
{
    QVector<Drawing> toStore;
    for (const StoredRow &row : readStoredRows(db)) {
        const auto d = drawingOf(row);
        if (!d)
            continue;
        Drawing filled = *d;
        fillPublishedAddOns(filled);
        if (filled.addOns != d->addOns)
            toStore.push_back(filled);
    }
    storeAddOns(db, toStore);
}

QVector<Drawing> bundledHistory()
{
    return bundledDrawings(BundledHistory::Designed);
}

} // namespace pbz
