#pragma once

#include "stats/SummaryPrinter.h"

#include <QStringList>
#include <QVector>

namespace pbz::testing {

// Records every summary sent to it; fails with the text the test sets.
class FakeSummaryPrinter : public SummaryPrinter {
public:
    QVector<NumberSummary> printed;
    QStringList savedFiles;
    QString printError; // non-empty: print() fails with it
    QString saveError;  // non-empty: saveAsPdf() fails with it

    bool print(const NumberSummary &summary, QString *error) override
    {
        if (!printError.isEmpty()) {
            *error = printError;
            return false;
        }
        printed.push_back(summary);
        return true;
    }
    // What the preview was shown; the user prints it unless `previewClosed`.
    QVector<NumberSummary> previewed;
    bool previewClosed = false;
    bool printWithPreview(QWidget *, const NumberSummary &summary, const QStringList &, QString *error) override
    {
        previewed.push_back(summary);
        if (!printError.isEmpty()) {
            *error = printError;
            return false;
        }
        if (previewClosed)
            return false;
        printed.push_back(summary);
        return true;
    }
    bool saveAsPdf(const NumberSummary &, const QString &fileName, QString *error) override
    {
        if (!saveError.isEmpty()) {
            *error = saveError;
            return false;
        }
        savedFiles << fileName;
        return true;
    }
};

} // namespace pbz::testing
