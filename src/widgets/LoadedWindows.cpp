/*
 * Tracks windows through weak pointers in load order, without owning them, and closes them in
 * reverse.
 */
#include "widgets/LoadedWindows.h"

namespace pbz {

void LoadedWindows::add(QWidget *window)
{
    m_windows.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    // Adding a window again leaves it at its first position.
    if (!m_windows.contains(window))
        m_windows.push_back(window);
}

QVector<QWidget *> LoadedWindows::inLoadOrder() const
{
    QVector<QWidget *> out;
    for (const auto &w : m_windows)
        if (w)
            out.push_back(w);
    return out;
}

void LoadedWindows::closeAll(QWidget *except)
{
    const QVector<QWidget *> list = inLoadOrder();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        QPointer<QWidget> w = *it;
        if (w && w != except)
            w->close();
    }
    // A window that refused to close is still visible and stays listed, as does `except` even when
    // hidden.
    m_windows.removeIf([except](const QPointer<QWidget> &w) { return w.isNull() || (w != except && !w->isVisible()); });
}

} // namespace pbz
