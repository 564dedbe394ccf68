#include "store/DrawingCsv.h"

#include <QFile>
#include <QList>

namespace pbz {

bool ParseDrawingsCsv(const QByteArray &text, QVector<Drawing> *drawings, QString *error)
{
    QVector<Drawing> result;
    const QList<QByteArray> lines = text.split('\n');
    int lineNo = 0;
    for (QByteArray line : lines) {
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || (lineNo == 1 && line.startsWith("GameDate")))
            continue;
        const QList<QByteArray> fields = line.split(',');
        Drawing d;
        bool ok = fields.size() == 7;
        if (ok) {
            d.gameDate = QDate::fromString(QString::fromLatin1(fields[0].trimmed()), Qt::ISODate);
            ok = d.gameDate.isValid();
        }
        for (int k = 1; ok && k < 7; ++k)
            (k < 6 ? d.whites[k - 1] : d.powerBall) = fields[k].trimmed().toInt(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("line %1 is not a drawing").arg(lineNo);
            return false;
        }
        result.push_back(d);
    }
    *drawings = std::move(result);
    return true;
}

QVector<Drawing> BundledHistory()
{
    QFile file(QStringLiteral(":/data/powerball-1997-2005.csv"));
    QVector<Drawing> drawings;
    if (file.open(QIODevice::ReadOnly))
        ParseDrawingsCsv(file.readAll(), &drawings, nullptr);
    return drawings;
}

} // namespace pbz
