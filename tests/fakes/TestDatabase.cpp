#include "fakes/TestDatabase.h"

#include <QFile>
#include <SQLiteCpp/SQLiteCpp.h>

namespace pbz::testing {

void execSql(const QString &dbPath, const QString &sql)
{
    SQLite::Database db(QFile::encodeName(dbPath).toStdString(), SQLite::OPEN_READWRITE);
    db.exec(sql.toStdString());
}

} // namespace pbz::testing
