#include "cli/CommandOutput.h"
#include "cli/SubcommandTable.h"
#include "store/DataFolder.h"
#include "store/DrawingImport.h"
#include "store/DrawingStore.h"
#include "store/PickStore.h"

namespace pbz {

namespace {

QString checkImport(const SubcommandArguments &arguments)
{
    if (arguments.positional().isEmpty())
        return QStringLiteral("import needs at least one CSV file");
    return {};
}

int runImport(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    makeDataFolder(c.location);
    const DrawingStore store(c.database);
    scorePicksOnAppend(store);
    const ImportResult result = importDrawings(store, arguments.positional(), c.today);
    if (!result.ok) {
        for (const ImportProblem &p : result.problems)
            writeLine(c.err, p.text());
        if (result.moreProblems > 0)
            writeLine(c.err, QStringLiteral("... and %1 more problems").arg(result.moreProblems));
        for (const ImportProblem &conflict : result.conflicts)
            writeLine(c.err, conflict.text());
        tellError(c.err, result.summary());
        return 1;
    }
    writeLine(c.out, result.summary());
    return 0;
}

} // namespace

Subcommand importCommand()
{
    Subcommand command;
    command.name = QStringLiteral("import");
    command.usage = {QStringLiteral("import FILE...")};
    command.summary = QStringLiteral(
        "Append the drawings of CSV files (the program's export, \"mdb-export Powerball.mdb GameData\" output, New "
        "York State's open data, the Texas Lottery's powerball.csv or the results site's CSV) to the database.");
    command.check = checkImport;
    command.run = runImport;
    return command;
}

} // namespace pbz
