#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

namespace pbz {

// The program's loaded windows in the order they were loaded, so that closing the main
// window can close them all, the most recently loaded first. main() owns the one list;
// the main window registers every window it loads.
class LoadedWindows {
public:
    // Appends a window once; a window that was deleted drops out by itself.
    void add(QWidget *window);
    QVector<QWidget *> inLoadOrder() const;
    // Closes every loaded window, the most recently loaded first; skips `except`.
    void closeAll(QWidget *except = nullptr);

private:
    QVector<QPointer<QWidget>> m_windows;
};

} // namespace pbz
