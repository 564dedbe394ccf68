#include "store/DatabaseGuard.h"

#include "store/DrawingCsv.h"

#include <QDir>
#include <QFileInfo>

namespace pbz {

bool ensureDatabase(const DrawingStore &store, MessageBoxes &messages, QWidget *parent)
{
    if (store.exists())
        return true;
    const QFileInfo info(store.path());
    const QVector<Drawing> history = bundledHistory();
    const QString question =
        QStringLiteral("The drawing database \"%1\" was not found in %2.\n\n"
                       "Create it now from the drawing history that comes with the program (%3 drawings, %4 to %5)?")
            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()))
            .arg(history.size())
            .arg(history.isEmpty() ? QString() : history.front().gameDate.toString(QStringLiteral("M/d/yyyy")),
                 history.isEmpty() ? QString() : history.back().gameDate.toString(QStringLiteral("M/d/yyyy")));
    const QString kept = store.keptBackupPath();
    const QString backupNote = kept.isEmpty()
                                   ? QString()
                                   : QStringLiteral("\n\nThe backup copy \"%1\" found there is kept as \"%2\".")
                                         .arg(QFileInfo(store.backupPath()).fileName(), QFileInfo(kept).fileName());
    if (!messages.ask(parent, question + backupNote)) {
        messages.tell(parent, QStringLiteral("No drawing database was created; nothing was changed."));
        return false;
    }
    QString error;
    if (!store.create(history, &error)) {
        messages.tell(parent, error, MessageBoxes::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace pbz
