#pragma once

#include "store/PickStore.h"
#include "tickets/ui/TicketWindow.h"

#include <QVector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace pbz {

// My Picks: every Quick Pick and Super Pick the main window kept, newest last, with the
// drawing it was made for, that drawing's numbers once stored, what matched and what it
// won at the prize of its drawing's date. Selected picks can be deleted.
class MyPicksWindow : public TicketWindow {
    Q_OBJECT
public:
    MyPicksWindow(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);

    // Lists the picks and shows the window.
    void load();
    // Scores the picks whose drawing is now stored and lists them all again; the
    // selection is kept.
    void reload();
    // Why the main window's last pick was not kept (empty: it was), shown with the list.
    void setPickNote(const QString &note) { m_pickNote = note; }
    // Asks, then deletes the selected picks.
    void deleteSelected();

    const QVector<KeptPick> &picks() const { return m_picks; }

private:
    QVector<qint64> selectedIds() const;

    QVector<KeptPick> m_picks;
    bool m_readFailed = false;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_note = nullptr;
    QString m_pickNote;
};

} // namespace pbz
