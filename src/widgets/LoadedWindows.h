#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

namespace pbz {

// The program's loaded windows in the order they were loaded, so that closing the main
// window can close them all, the most recently loaded first.
class LoadedWindows {
public:
    static void add(QWidget *window);
    static QVector<QWidget *> inLoadOrder();
    // Closes every loaded window, the most recently loaded first; skips `except`.
    static void closeAll(QWidget *except = nullptr);
};

} // namespace pbz
