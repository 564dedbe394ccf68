#pragma once

#include "services/RandomSource.h"
#include "services/Services.h"
#include "store/DrawingStore.h"

#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>

namespace pbz {

// What an analysis window is made from.
struct AnalysisContext {
    const Services &services;
    const DrawingStore &store;
    RandomSource &random; // the main window's one generator
    QWidget *parent;
    const QString &pickNote; // why the main window's last pick was not kept, if it was not
};

// One window of the Analysis menu, opened once: asked for again while open, it comes to
// the front. Adding a window is a row of analysisWindows() and the window's class.
struct AnalysisWindow {
    QString name;    // the menu item's object name, and the window's key
    QString caption; // the menu item's caption, with its access letter
    // Makes and shows the window; nullptr when it could not be opened (it said why).
    std::function<QWidget *(const AnalysisContext &)> open;
    // For an open window asked for again: true to bring it to the front as it is (after
    // whatever refresh it needs), false to close it and open it anew. Empty: always true.
    std::function<bool(QWidget *)> stillCurrent;
};

// The Analysis menu's windows, in menu order.
const QVector<AnalysisWindow> &analysisWindows();

} // namespace pbz
