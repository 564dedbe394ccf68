/*
 * Finds the files the program ships by trying a fixed list of folders derived from the program's
 * own folder. programFileFolders sets the order, findProgramFile takes the first match, and
 * programFilePath falls back to a path that need not exist.
 */
#include "services/ProgramFiles.h"

#include "services/InstallLayout.h"

#include <QDir>
#include <QFileInfo>

namespace pbz {

QStringList programFileFolders(const QString &programDir)
{
    if (programDir.isEmpty())
        return {};
    const QDir program(programDir);
    return {QDir::cleanPath(program.absolutePath()),
            QDir::cleanPath(program.absoluteFilePath(QString::fromLatin1(ProgramFilesFromProgram)))};
}

QString findProgramFile(const QString &fileName, const QString &programDir)
{
    if (fileName.isEmpty())
        return {};
    for (const QString &folder : programFileFolders(programDir)) {
        const QFileInfo file(QDir(folder), fileName);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

QString programFilePath(const QString &fileName, const QString &programDir)
{
    const QString found = findProgramFile(fileName, programDir);
    if (!found.isEmpty())
        return found;
    const QStringList folders = programFileFolders(programDir);
    // The last folder is the installed one; with an empty programDir there are no folders, and the
    // bare name is returned.
    return folders.isEmpty() ? fileName : QDir(folders.back()).filePath(fileName);
}

} // namespace pbz
