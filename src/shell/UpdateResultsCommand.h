#pragma once

#include "update/ResultsUpdate.h"

namespace pbz {

class PBForm;
class UpdateResultsDialog;

// File, "Update Results...": downloads the published results from the sources of the
// settings (or QUORVANE_RESULTS_URL) and imports what is new, with a progress dialog and
// Cancel (see updateResults). The database is created from the bundled history first
// when it is missing, as the other commands do.
void UpdateResults_Click(PBForm &form);

// Runs an update of `plan` over the main window and tells the result: the new drawings
// and the import's own message, or why nothing was imported. The windows learn of new
// drawings through the store's notifier. Asked again while one runs, the running dialog
// comes to the front; while a file import runs, its progress window does and no update
// starts (nullptr). Returns the dialog.
UpdateResultsDialog *updateResults(PBForm &form, const UpdatePlan &plan);

// When the settings ask for it (results/checkAtStart) and the database exists: an update
// in the background as the windows start, without the progress dialog, that tells only
// of new drawings and of a conflict. Nothing otherwise: no network use unless asked.
// Returns the running update, or nullptr.
ResultsUpdate *checkResultsAtStart(PBForm &form);

} // namespace pbz
