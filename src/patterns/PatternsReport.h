#pragma once

#include "patterns/Patterns.h"
#include "stats/NumberSummary.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace pbz {

// One cell of a patterns table: the text shown, what the CSV writes, and how the window
// sorts it.
struct PatternCell {
    QString text;
    QString csv;
    double sortKey = 0;
    bool numeric = false;
};

// A titled table of the patterns and the lines under it.
struct PatternsTable {
    QString key;   // the CSV file's suggested name
    QString title; // also the table's name for a screen reader
    QStringList columns;
    QVector<QVector<PatternCell>> rows;
    QStringList notes;
};

// The tables, in this order; the window shows them on its tabs (the waits' bins under the
// skips, the shapes' tests above their rows).
enum PatternsSection {
    PairsSection,
    SkipsSection,
    WaitsSection,
    ShapeTestsSection,
    ShapeRowsSection,
    PatternsSectionCount
};

struct PatternsReport {
    QString historyLine;
    QString seedLine; // how the fair histories were drawn; empty while they are being drawn
    std::array<PatternsTable, PatternsSectionCount> tables;
};

// The shape's name as the tables and charts show it ("Sum of the white balls").
QString shapeName(ShapeKind kind);
// The shape's key in JSON ("sum", "oddEven", ...).
QString shapeKey(ShapeKind kind);

// The tables of `history`; without simulated figures the cells that need them read
// `pendingText`. `seed` is named in the seed line.
PatternsReport buildPatternsReport(const PatternsHistory &history, const SimulatedPatterns *simulated, quint64 seed,
                                   const QString &pendingText, const QLocale &locale);

// A table as CSV (RFC 4180, UTF-8, CRLF).
QByteArray patternsTableCsv(const PatternsTable &table);

// The report as a printed document: each table from a new page with its title, the
// history line, every row and the notes.
NumberSummary patternsSummary(const PatternsReport &report);

// The figures as one JSON object (see the README's patterns --json).
QJsonObject patternsJson(const PatternsHistory &history, const SimulatedPatterns &simulated, quint64 seed,
                         const Lineup &lineup);

// A p-value as the tables show it: "0.0312", "<0.0001".
QString pValueText(double p, const QLocale &locale);

} // namespace pbz
