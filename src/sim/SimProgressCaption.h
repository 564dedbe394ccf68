#pragma once

#include <QLocale>
#include <QString>

namespace pbz {

// The caption of the run's progress step, "Simulations: " followed by the drawing count
// grouped by threes: the same text as "Simulations: " + groupedCount(count), built
// without groupedCount's many small allocations, since the step runs every 1,000
// drawings. The group separator is learnt once from groupedCount itself, so both always
// agree.
class SimProgressCaption {
public:
    explicit SimProgressCaption(const QLocale &locale = QLocale());

    QString operator()(qint64 count) const;

private:
    QLocale m_locale;
    QString m_separator;
};

} // namespace pbz
