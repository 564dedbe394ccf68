#include "widgets/ListDoubleClickFilter.h"

#include <QAbstractItemView>
#include <QEvent>

namespace pbz {

ListDoubleClickFilter::ListDoubleClickFilter(QObject *parent)
    : QObject(parent)
{
}

void ListDoubleClickFilter::watch(QAbstractItemView *list)
{
    list->viewport()->installEventFilter(this);
}

bool ListDoubleClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    return QObject::eventFilter(watched, event);
}

} // namespace pbz
