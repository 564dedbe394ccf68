#pragma once

#include "shell/Services.h"
#include "stats/NumberSummary.h"

#include <QString>

class QPainter;

namespace pbz {

// Puts the Winning Number Summary on paper or into a PDF file.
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
};

// The real printer: QPrinter on the default printer of the system (CUPS), QPdfWriter for
// the PDF file. The printer's own font, margins and page size are used.
class SystemSummaryPrinter : public SummaryPrinter {
public:
    bool print(const NumberSummary &summary, QString *error) override;
    bool saveAsPdf(const NumberSummary &summary, const QString &fileName, QString *error) override;
};

// Draws the summary with the painter's current font on the painter's paged device:
// columns measured in the font's average character width, each section from the top of a
// new page, and a further page wherever a section does not fit. False when the device
// refuses a new page.
bool RenderNumberSummary(QPainter &painter, const NumberSummary &summary);

// The print command after its question: prints the summary; when there is no printer or
// printing fails, says why and offers to save the summary as a PDF file instead.
void PrintOrOfferPdf(const Services &services, QWidget *parent, const NumberSummary &summary);

} // namespace pbz
