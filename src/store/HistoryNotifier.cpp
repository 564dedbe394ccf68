#include "store/HistoryNotifier.h"

#include <QThread>

namespace pbz {

HistoryNotifier::HistoryNotifier(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<HistoryChange>();
}

void HistoryNotifier::announce(const HistoryChange &change)
{
    if (!change.any())
        return;
    if (QThread::currentThread() == thread()) {
        emit changed(change);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, change] { emit changed(change); }, Qt::QueuedConnection);
}

} // namespace pbz
