#include "store/DataFolder.h"

#include "store/DrawingStore.h"

#include <QDir>
#include <QFileInfo>

namespace pbz {

DatabaseLocation locateDatabase(const QString &databaseOption, const QString &dataFolder, const QString &workingFolder,
                                const QString &userDataFolder)
{
    const QDir working(workingFolder);
    const QString fileName = QString::fromLatin1(DrawingStore::DefaultFileName);
    const auto in = [&](const QString &folder) {
        return QDir::cleanPath(QDir(working.absoluteFilePath(folder)).absoluteFilePath(fileName));
    };
    if (!databaseOption.isEmpty())
        return {databaseOption, DatabaseLocation::Source::Option};
    if (!dataFolder.isEmpty())
        return {in(dataFolder), DatabaseLocation::Source::Environment};
    if (QFileInfo(working, fileName).exists())
        return {in(workingFolder), DatabaseLocation::Source::WorkingFolder};
    return {in(userDataFolder), DatabaseLocation::Source::UserDataFolder};
}

bool makeDataFolder(const DatabaseLocation &location)
{
    if (location.source != DatabaseLocation::Source::UserDataFolder)
        return true;
    return QDir().mkpath(QFileInfo(location.path).absolutePath());
}

} // namespace pbz
