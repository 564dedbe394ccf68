#include "fakes/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>

namespace pbz::testing {

void execSql(const QString &dbPath, const QString &sql)
{
    SQLite::Database db(QFile::encodeName(dbPath).toStdString(), SQLite::OPEN_READWRITE);
    db.exec(sql.toStdString());
}

bool touchFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace pbz::testing
