#pragma once

#include <QObject>

class QAbstractItemView;

namespace pbz {

// Reports a double click anywhere on a list, the empty area below the rows included
// (where the list itself reports none), and Return or Enter on the list's current row. The
// list still handles the click as usual.
class ListDoubleClickFilter : public QObject {
    Q_OBJECT
public:
    explicit ListDoubleClickFilter(QObject *parent = nullptr);

    // Starts watching a list's viewport.
    void watch(QAbstractItemView *list);

signals:
    void doubleClicked();
    // Return or Enter on `list`; the key goes no further.
    void returnPressed(QAbstractItemView *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace pbz
