#pragma once

#include "store/Drawing.h"

#include <QString>
#include <QVector>

namespace pbz {

// Creates the drawing database `path` holding `drawings` and their add-ons, with the
// table GameData as the program has always kept it and the add-ons table beside it.
// Fails, writing nothing, when the file already exists (also when another program creates
// it meanwhile) or cannot be written; the database is built in a temporary file and moved
// into place only while the name is free. A backup left beside the missing database may
// be the user's only copy of their history: it is moved to keptBackupPath (reported in
// *keptBackup) first, never overwritten by a later append.
bool createDrawingDatabase(const QString &path, const QVector<Drawing> &drawings, const QString &backupPath,
                           const QString &keptBackupPath, QString *error, QString *keptBackup = nullptr);

} // namespace pbz
