#pragma once

#include "store/Drawing.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace pbz {

// Reads drawings from CSV text with the header GameDate,Ball1,...,Ball5,PowerBall and
// ISO dates (the program's own format). Returns false and sets error on the first
// line that cannot be read.
bool ParseDrawingsCsv(const QByteArray &text, QVector<Drawing> *drawings, QString *error);

// The drawing history bundled with the program (1997 to 2005).
QVector<Drawing> BundledHistory();

} // namespace pbz
