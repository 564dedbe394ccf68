#include "cli/CommandOutput.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingCsv.h"
#include "store/DrawingStore.h"
#include "store/SaveTarget.h"

namespace pbz {

namespace {

QString checkExport(const SubcommandArguments &arguments)
{
    if (arguments.positional().size() > 1)
        return QStringLiteral("export takes at most one file");
    if (!arguments.positional().isEmpty() && arguments.positional().front().isEmpty())
        return QStringLiteral("export needs a file name that is not empty");
    return {};
}

int runExport(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    const DrawingStore store(c.database);
    if (!store.exists()) {
        tellError(c.err, missingDatabaseMessage(c.database));
        return 1;
    }
    QString error;
    QVector<Drawing> drawings;
    int unreadable = 0;
    if (!store.readAll(&drawings, &error, &unreadable)) {
        tellError(c.err, error);
        return 1;
    }
    const QByteArray csv = writeDrawingsCsv(drawings);

    if (arguments.positional().isEmpty()) {
        c.out.write(csv);
    } else {
        const QString target = arguments.positional().front();
        if (QString error; !saveUserFile(target, csv, databaseFiles(store.path()), &error)) {
            tellError(c.err, error);
            return 1;
        }
        writeLine(c.out, QStringLiteral("Exported %1 to %2.")
                             .arg(drawings.size() == 1 ? QStringLiteral("1 drawing")
                                                       : QStringLiteral("%1 drawings").arg(drawings.size()),
                                  quotedPath(target)));
    }
    if (unreadable > 0)
        tellError(c.err,
                  QStringLiteral("warning: %1 stored rows with an empty or unreadable date or ball were left out")
                      .arg(unreadable));
    return 0;
}

} // namespace

Subcommand exportCommand()
{
    Subcommand command;
    command.name = QStringLiteral("export");
    command.usage = {QStringLiteral("export [FILE]")};
    command.summary = QStringLiteral("Write every stored drawing as CSV, oldest first (standard output without FILE).");
    command.check = checkExport;
    command.run = runExport;
    return command;
}

} // namespace pbz
