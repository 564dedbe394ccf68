#pragma once

#include <QString>
#include <QStringList>

namespace pbz {

// The folders that may hold a file the program ships (the help page, the sound, the
// drawing histories), in the order they are searched: the program's own folder (the
// build folder keeps copies there), then share/quorvane of the tree the program is
// installed in (found from programDir, so an unpacked package works wherever it lies).
QStringList programFileFolders(const QString &programDir);

// The first of programFileFolders(programDir) that holds fileName, as an absolute path;
// empty when none does.
QString findProgramFile(const QString &fileName, const QString &programDir);

// Where fileName is, or, when it is nowhere, where an installed program would keep it
// (for a message naming the missing file).
QString programFilePath(const QString &fileName, const QString &programDir);

} // namespace pbz
