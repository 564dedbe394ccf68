#include "cli/UpdateCommand.h"

#include "store/PickStore.h"

#include "cli/CommandOutput.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingStore.h"
#include "update/ResultsSources.h"
#include "update/ResultsUpdate.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pbz {

namespace {

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

int runUpdateCommand(const QString &database, const QString &from, bool json, const QDate &today, QIODevice &out,
                     QIODevice &err)
{
    UpdatePlan plan;
    if (!from.isNull()) {
        const QUrl url(from.trimmed(), QUrl::StrictMode);
        if (const QString problem = sourceUrlProblem(url); !problem.isEmpty())
            return tellUsageError(err, QStringLiteral("--from needs an http or https address (\"%1\" is %2)")
                                           .arg(oneLineText(from, 100), problem));
        plan.sources << url;
    } else {
        const ConfiguredSources configured = configuredResultsSources();
        if (!configured.problems.isEmpty()) {
            tellError(err, configured.problems.join(QStringLiteral("; ")));
            return 1;
        }
        plan.sources = configured.urls;
    }
    const DrawingStore store(database);
    scorePicksOnAppend(store);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(database));
        return 1;
    }

    ResultsUpdate update(store, today, plan);
    QEventLoop loop;
    QObject::connect(&update, &ResultsUpdate::finished, &loop, &QEventLoop::quit);
    update.start();
    if (update.isRunning())
        loop.exec();
    const UpdateOutcome &outcome = update.outcome();

    if (!outcome.ok()) {
        tellError(err, updateHeadline(outcome, isoDate));
        return 1;
    }
    // The sources that failed before the one that answered.
    for (const SourceFailure &failure : outcome.failedSources)
        tellError(err, QStringLiteral("note: %1").arg(failure.text()));
    const ImportResult &import = outcome.import;
    if (json) {
        QJsonArray failed;
        for (const SourceFailure &failure : outcome.failedSources)
            failed.append(QJsonObject{{QStringLiteral("source"), failure.source.toString()},
                                      {QStringLiteral("reason"), failure.reason}});
        const QJsonObject root{
            {QStringLiteral("source"), outcome.source.toString()},
            {QStringLiteral("database"), import.database},
            {QStringLiteral("rowsRead"), import.rowsRead},
            {QStringLiteral("newDrawings"), import.added},
            {QStringLiteral("alreadyStored"), import.alreadyStored},
            {QStringLiteral("repeated"), import.repeated},
            {QStringLiteral("addOnsAdded"), import.addOnsAdded},
            {QStringLiteral("firstNew"), jsonDate(import.firstAdded)},
            {QStringLiteral("lastNew"), jsonDate(import.lastAdded)},
            {QStringLiteral("lastDrawing"), jsonDate(import.latestStored)},
            {QStringLiteral("failedSources"), failed},
        };
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return 0;
    }
    writeLine(out, updateHeadline(outcome, isoDate));
    writeLine(out, import.summary());
    return 0;
}

namespace {

QString checkUpdate(const SubcommandArguments &arguments)
{
    return noArgumentsProblem(QStringLiteral("update"), arguments);
}

int runUpdate(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runUpdateCommand(
        c.database, arguments.isSet(QStringLiteral("from")) ? arguments.value(QStringLiteral("from")) : QString(),
        arguments.isSet(QStringLiteral("json")), c.today, c.out, c.err);
}

} // namespace

Subcommand updateCommand()
{
    Subcommand command;
    command.name = QStringLiteral("update");
    command.usage = {QStringLiteral("update [--from URL] [--json]")};
    command.summary = QStringLiteral(
        "Download the published results (New York State's open data, else the Texas Lottery's file; \"man "
        "quorvane\" tells how to change them) and add the new drawings with the checks of import.");
    command.options = {
        {QStringLiteral("from"), QStringLiteral("URL"),
         QStringLiteral("Download the results from this http or https address instead of the sources in the "
                        "settings.")},
        jsonOption(),
    };
    command.check = checkUpdate;
    command.run = runUpdate;
    return command;
}

} // namespace pbz
