#include "widgets/LoadedWindows.h"

namespace pbz {

namespace {
QVector<QPointer<QWidget>> &windows()
{
    static QVector<QPointer<QWidget>> list;
    return list;
}
} // namespace

void LoadedWindows::add(QWidget *window)
{
    auto &list = windows();
    list.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    if (!list.contains(window))
        list.push_back(window);
}

QVector<QWidget *> LoadedWindows::inLoadOrder()
{
    QVector<QWidget *> out;
    for (const auto &w : windows())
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
    windows().removeIf([except](const QPointer<QWidget> &w) { return w.isNull() || (w != except && !w->isVisible()); });
}

} // namespace pbz
