#include "widgets/ListDoubleClickFilter.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace pbz {

ListDoubleClickFilter::ListDoubleClickFilter(QObject *parent)
    : QObject(parent)
{
}

void ListDoubleClickFilter::watch(QAbstractItemView *list)
{
    list->viewport()->installEventFilter(this);
    list->installEventFilter(this);
}

bool ListDoubleClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (auto *list = qobject_cast<QAbstractItemView *>(watched);
            list && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit returnPressed(list);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pbz
