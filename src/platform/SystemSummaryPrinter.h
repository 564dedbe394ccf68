#pragma once

#include "services/Services.h"
#include "stats/SummaryPrinter.h"

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace pbz {

// The real printer: QPrinter on the default printer of the system (CUPS), QPdfWriter for
// the PDF file. The printer's own font, margins and page size are used.
class SystemSummaryPrinter : public SummaryPrinter {
public:
    bool print(const NumberSummary &summary, QString *error) override;
    bool saveAsPdf(const NumberSummary &summary, const QString &fileName, QString *error) override;
    bool printWithPreview(QWidget *parent, const NumberSummary &summary, const QStringList &protectedFiles,
                          QString *error) override;

protected:
    // Shows the preview of what `paint` draws on a printer, and from it the system's print
    // dialog; true when the user printed, `printer` then as the dialog left it (a printer,
    // or a file to print to).
    virtual bool runPreview(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter *)> &paint);
};

// Draws the summary with the painter's current font on the painter's paged device:
// columns measured in the font's average character width, each section from the top of a
// new page, and a further page wherever a section does not fit. False when the device
// refuses a new page.
bool renderNumberSummary(QPainter &painter, const NumberSummary &summary);

// The print command after its question: prints the summary; when there is no printer or
// printing fails, says why and offers to save the summary as a PDF file instead: exactly
// the file the dialog names, when saveTargetRefusal allows it (never one of
// `protectedFiles`, the drawing database's files).
void printOrOfferPdf(const Services &services, QWidget *parent, const NumberSummary &summary,
                     const QStringList &protectedFiles);

// Print in a window of its own (not the design's File > Print): the summary with the
// program's name, `documentName` and today's date at the top of every page and the page
// numbers at the foot, shown in the print preview from which the system's print dialog
// prints it. A failure is told.
void printFromWindow(const Services &services, QWidget *parent, NumberSummary summary, const QString &documentName,
                     const QStringList &protectedFiles);

} // namespace pbz
