#include "shell/UpdateResultsCommand.h"

#include "platform/DatabaseGuard.h"
#include "services/TextFormat.h"
#include "shell/ImportCommand.h"
#include "shell/PBForm.h"
#include "update/ResultsSources.h"
#include "update/ui/UpdateResultsDialog.h"

namespace pbz {

namespace {

void tellOutcome(PBForm &form, const UpdateOutcome &outcome, bool quiet)
{
    const bool conflict = outcome.status == UpdateOutcome::Status::Conflict;
    if (outcome.status == UpdateOutcome::Status::Cancelled || (quiet && !conflict && outcome.newDrawings() == 0))
        return;
    QString text = updateHeadline(outcome, [](const QDate &date) { return shortDateText(date); });
    if (outcome.ok()) {
        text += QStringLiteral("\n\n") + outcome.import.summary();
        for (const SourceFailure &failure : outcome.failedSources)
            text += QStringLiteral("\n\nNot used: %1.").arg(failure.text());
    }
    form.services().messages->tell(&form, text, outcome.ok() ? MessageBoxes::Icon::None : MessageBoxes::Icon::Warning);
}

} // namespace

UpdateResultsDialog *updateResults(PBForm &form, const UpdatePlan &plan)
{
    if (auto *running = form.findChild<UpdateResultsDialog *>(); running && running->isRunning()) {
        running->raise();
        running->activateWindow();
        return running;
    }
    if (ImportRun *import = runningImport(form)) {
        import->bringForward();
        return nullptr;
    }
    auto *dialog = new UpdateResultsDialog(form.store(), form.services().clock->today(), plan, &form);
    QObject::connect(dialog, &UpdateResultsDialog::updateFinished, &form,
                     [&form](const UpdateOutcome &outcome) { tellOutcome(form, outcome, false); });
    dialog->start();
    return dialog;
}

void UpdateResults_Click(PBForm &form)
{
    if (ImportRun *import = runningImport(form)) {
        import->bringForward();
        return;
    }
    const Services &services = form.services();
    const ConfiguredSources sources = configuredResultsSources();
    if (!sources.problems.isEmpty()) {
        services.messages->tell(&form, sources.problems.join(u'\n'), MessageBoxes::Icon::Warning);
        return;
    }
    if (!ensureDatabase(form.store(), *services.messages, &form))
        return;
    updateResults(form, UpdatePlan{sources.urls, {}});
}

ResultsUpdate *checkResultsAtStart(PBForm &form)
{
    if (!checkAtStartSetting() || !form.store().exists())
        return nullptr;
    const ConfiguredSources sources = configuredResultsSources();
    if (sources.urls.isEmpty())
        return nullptr;
    auto *update = new ResultsUpdate(form.store(), form.services().clock->today(), UpdatePlan{sources.urls, {}}, &form);
    QObject::connect(update, &ResultsUpdate::finished, &form, [&form, update] {
        tellOutcome(form, update->outcome(), true);
        update->deleteLater();
    });
    update->start();
    return update;
}

} // namespace pbz
