#pragma once

#include <QTableWidgetItem>

namespace pbz {

// A table cell that sorts by the value it keeps under Qt::UserRole where it and the other
// cell have one (a number, a chance, an amount, a day), else by its text.
class SortableItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(Qt::UserRole);
        const QVariant b = other.data(Qt::UserRole);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
};

} // namespace pbz
