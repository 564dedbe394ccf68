#include "platform/SystemSummaryPrinter.h"

#include "services/TextFormat.h"
#include "store/SaveTarget.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace pbz {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool renderNumberSummary(QPainter &painter, const NumberSummary &summary)
{
    auto *device = dynamic_cast<QPagedPaintDevice *>(painter.device());
    if (!device)
        return false;
    const QFontMetricsF metrics(painter.font(), device);
    const double columnWidth = metrics.averageCharWidth();
    const double lineHeight = metrics.lineSpacing();
    // The painter's origin is the top left corner of the printable area. A page with a
    // header or a page number gives up two lines for each (the text and a blank line).
    const int marks = (summary.header.isEmpty() ? 0 : 2) + (summary.pageNumbers ? 2 : 0);
    const int linesPerPage = std::max(1, static_cast<int>(std::floor(device->height() / lineHeight)) - marks);
    int pages = 0;
    for (const SummarySection &section : summary.sections)
        pages += static_cast<int>(paginateSection(section, linesPerPage).size());
    int pageNumber = 0;
    bool firstPage = true;
    for (const SummarySection &section : summary.sections) {
        for (const QVector<SummaryLine> &page : paginateSection(section, linesPerPage)) {
            if (!firstPage && !device->newPage())
                return false;
            firstPage = false;
            ++pageNumber;
            double baseline = metrics.ascent();
            if (!summary.header.isEmpty()) {
                painter.drawText(QPointF(0, baseline), summary.header);
                baseline += 2 * lineHeight;
            }
            if (summary.pageNumbers) {
                const QString number = QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pages);
                painter.drawText(QPointF((device->width() - metrics.horizontalAdvance(number)) / 2,
                                         device->height() - metrics.descent()),
                                 number);
            }
            for (const SummaryLine &line : page) {
                for (const SummaryItem &item : line) {
                    if (item.width > 0) {
                        // Right-aligned on the right edge of its columns, whatever the font.
                        const QString text = item.text.trimmed();
                        const double right = (item.column - 1 + item.width) * columnWidth;
                        painter.drawText(QPointF(right - metrics.horizontalAdvance(text), baseline), text);
                        continue;
                    }
                    // Leading blanks take whole columns, so the digits of a number start
                    // one column after the number's column, whatever the font.
                    qsizetype lead = 0;
                    while (lead < item.text.size() && item.text.at(lead) == QLatin1Char(' '))
                        ++lead;
                    const double x = (item.column - 1 + lead) * columnWidth;
                    painter.drawText(QPointF(x, baseline), item.text.mid(lead));
                }
                baseline += lineHeight;
            }
        }
    }
    return true;
}

bool SystemSummaryPrinter::print(const NumberSummary &summary, QString *error)
{
    // Without a default printer a plain QPrinter would quietly write a PDF file instead.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        setError(error, QStringLiteral("No default printer is set up on this computer."));
        return false;
    }
    const QString name = info.printerName();
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted) {
        setError(error, QStringLiteral("The printer \"%1\" is stopped.").arg(name));
        return false;
    }
    QPrinter printer(info);
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.isValid()) {
        setError(error, QStringLiteral("The printer \"%1\" cannot be used.").arg(name));
        return false;
    }
    printer.setDocName(summary.title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        setError(error, QStringLiteral("The printer \"%1\" could not be started.").arg(name));
        return false;
    }
    if (!renderNumberSummary(painter, summary)) {
        printer.abort();
        painter.end();
        setError(error, QStringLiteral("The printer \"%1\" did not take a new page.").arg(name));
        return false;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        setError(error, QStringLiteral("The printer \"%1\" reported an error.").arg(name));
        return false;
    }
    return true;
}

bool SystemSummaryPrinter::printWithPreview(QWidget *parent, const NumberSummary &summary,
                                            const QStringList &protectedFiles, QString *error)
{
    // The default printer where there is one; the dialog offers every printer, and a PDF
    // file, whatever it is.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QPrinter printer = info.isNull() ? QPrinter() : QPrinter(info);
    printer.setDocName(summary.title);
    bool rendered = true;
    QString toFile;
    const auto paint = [&](QPrinter *target) {
        // Printed to a file: nothing is opened here; the file is written below, checked.
        if (!target->outputFileName().isEmpty()) {
            toFile = target->outputFileName();
            return;
        }
        QPainter painter;
        rendered = painter.begin(target) && renderNumberSummary(painter, summary) && painter.end();
    };
    if (!runPreview(parent, printer, paint))
        return false;
    if (!toFile.isEmpty()) {
        if (const QString refusal = saveTargetRefusal(toFile, protectedFiles); !refusal.isEmpty()) {
            setError(error, refusal);
            return false;
        }
        return saveAsPdf(summary, toFile, error);
    }
    if (!rendered || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        setError(error, QStringLiteral("The printer \"%1\" reported an error.").arg(printer.printerName()));
        return false;
    }
    return true;
}

bool SystemSummaryPrinter::runPreview(QWidget *parent, QPrinter &printer, const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Print Preview - %1").arg(programTitle()));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
    return preview.exec() == QDialog::Accepted;
}

bool SystemSummaryPrinter::saveAsPdf(const NumberSummary &summary, const QString &fileName, QString *error)
{
    // Written to a temporary file and renamed into place only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(summary.title);
        writer.setCreator(programTitle());
        const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
        writer.setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            setError(error, QStringLiteral("The PDF file could not be started."));
            return false;
        }
        const bool drawn = renderNumberSummary(painter, summary);
        if (!painter.end() || !drawn) {
            file.cancelWriting();
            setError(error, QStringLiteral("The PDF file could not be completed."));
            return false;
        }
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

void printOrOfferPdf(const Services &services, QWidget *parent, const NumberSummary &summary,
                     const QStringList &protectedFiles)
{
    MessageBoxes &messages = *services.messages;
    if (!services.printer) {
        messages.tell(parent, QStringLiteral("No printer is available, so the %1 was not printed.").arg(summary.title),
                      MessageBoxes::Icon::Warning);
        return;
    }
    QString error;
    if (services.printer->print(summary, &error))
        return;
    if (!messages.ask(parent, QStringLiteral("The %1 was not printed. %2\n\n"
                                             "Do you want to save it as a PDF file instead?")
                                  .arg(summary.title, error)))
        return;
    if (!services.files)
        return;
    const QString fileName =
        services.files->saveFile(parent, QStringLiteral("Save %1").arg(summary.title),
                                 summary.title + QStringLiteral(".pdf"), QStringLiteral("PDF files (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (const QString refusal = saveTargetRefusal(fileName, protectedFiles); !refusal.isEmpty()) {
        messages.tell(parent, refusal, MessageBoxes::Icon::Warning);
        return;
    }
    if (!services.printer->saveAsPdf(summary, fileName, &error)) {
        messages.tell(parent,
                      QStringLiteral("The %1 could not be saved as \"%2\": %3")
                          .arg(summary.title, QDir::toNativeSeparators(fileName), error),
                      MessageBoxes::Icon::Warning);
    }
}

void printFromWindow(const Services &services, QWidget *parent, NumberSummary summary, const QString &documentName,
                     const QStringList &protectedFiles)
{
    if (!services.printer) {
        services.messages->tell(
            parent, QStringLiteral("No printer is available, so the %1 was not printed.").arg(summary.title),
            MessageBoxes::Icon::Warning);
        return;
    }
    const QDate today = services.clock ? services.clock->today() : QDate::currentDate();
    summary.header = QStringLiteral("%1 - %2 - %3").arg(programTitle(), documentName, shortDateText(today));
    summary.pageNumbers = true;
    QString error;
    if (!services.printer->printWithPreview(parent, summary, protectedFiles, &error) && !error.isEmpty())
        services.messages->tell(parent, QStringLiteral("The %1 was not printed. %2").arg(summary.title, error),
                                MessageBoxes::Icon::Warning);
}

} // namespace pbz
