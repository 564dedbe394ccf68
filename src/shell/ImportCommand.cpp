#include "shell/ImportCommand.h"

#include "shell/PBForm.h"
#include "store/DrawingImport.h"

namespace pbz {

namespace {

// Bad rows listed in the message box; the rest are counted.
constexpr int ShownProblems = 15;

QString resultText(const ImportResult &result)
{
    QStringList lines{result.summary()};
    if (!result.problems.isEmpty()) {
        lines << QString();
        const int shown = std::min<int>(ShownProblems, static_cast<int>(result.problems.size()));
        for (int i = 0; i < shown; ++i)
            lines << result.problems[i].text();
        const int rest = static_cast<int>(result.problems.size()) - shown + result.moreProblems;
        if (rest > 0)
            lines << QStringLiteral("... and %1 more").arg(rest);
    }
    if (!result.notes.isEmpty()) {
        lines << QString();
        lines += result.notes;
    }
    return lines.join(u'\n');
}

} // namespace

void ImportDrawings_Click(PBForm &form)
{
    const Services &services = form.services();
    const QStringList files = services.files->openFiles(&form, QStringLiteral("Import Drawings"),
                                                        QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (files.isEmpty())
        return;
    const ImportResult result = importDrawings(form.store(), files, services.clock->today());
    if (result.added > 0)
        form.state().HistoryStale = true;
    services.messages->tell(&form, resultText(result),
                            result.ok ? MessageBoxes::Icon::None : MessageBoxes::Icon::Warning);
}

} // namespace pbz
