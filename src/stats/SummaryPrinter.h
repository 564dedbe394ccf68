#pragma once

#include "services/Services.h"
#include "stats/NumberSummary.h"

#include <QString>

class QWidget;

namespace pbz {

// Puts a printed document (the Winning Number Summary, the Chances Report) on paper or
// into a PDF file.
class SummaryPrinter {
public:
    virtual ~SummaryPrinter() = default;
    // Sends the summary as one document to the system's default printer. Returns false and
    // sets *error when there is no default printer or the printer did not take the job;
    // nothing is written anywhere else then.
    virtual bool print(const NumberSummary &summary, QString *error) = 0;
    // Writes the summary as a PDF file. Returns false and sets *error when the file could
    // not be written; an existing file of that name is then left as it was.
    virtual bool saveAsPdf(const NumberSummary &summary, const QString &fileName, QString *error) = 0;
    // Shows the summary in a preview from which the system's print dialog (printer, copies,
    // pages) prints it. Printed to a file, it is written as saveAsPdf writes one, and never
    // over one of `protectedFiles` (the drawing database's). True when it was printed;
    // false with *error empty when the user closed the preview or the dialog without
    // printing, with *error set when printing failed or the file was refused.
    virtual bool printWithPreview(QWidget *parent, const NumberSummary &summary, const QStringList &protectedFiles,
                                  QString *error) = 0;
};

} // namespace pbz
