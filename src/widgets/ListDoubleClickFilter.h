#pragma once

#include <QObject>

class QAbstractItemView;

namespace pbz {

// Reports a double click anywhere on a list, the empty area below the rows included
// (where the list itself reports none). The list still handles the click as usual.
class ListDoubleClickFilter : public QObject {
    Q_OBJECT
public:
    explicit ListDoubleClickFilter(QObject *parent = nullptr);

    // Starts watching a list's viewport.
    void watch(QAbstractItemView *list);

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace pbz
