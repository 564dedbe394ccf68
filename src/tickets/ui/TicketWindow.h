#pragma once

#include "services/Services.h"
#include "store/DrawingStore.h"
#include "widgets/Twips.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace pbz {

// What the ticket windows (Check a Ticket, My Picks, Backtest) share: a modeless window
// of the main window, deleted when closed, that works on the drawing database, with
// message boxes over it and report lists in the program's list font. Its title is `title`
// and the program's name; Escape closes it, and it opens where it was last closed.
class TicketWindow : public QWidget {
    Q_OBJECT
protected:
    TicketWindow(const Services &services, const DrawingStore &store, const char *name, const QString &title,
                 QWidget *parent);

    // A report list with these column captions; `numeric` columns are right-aligned and
    // the `stretch` column takes the room the others leave.
    QTreeWidget *makeList(const char *name, const QStringList &captions, const QVector<int> &numeric, int stretch);
    // Appends a row; the alignment of its cells follows the list's header.
    void addRow(QTreeWidget *list, const QStringList &cells) const;
    // Sizes the columns to their texts, with a little room between them.
    void fitColumns(QTreeWidget *list) const;
    // Asks for `size` for a list of makeList when the window opens or grows, while the list
    // can still shrink (and scroll) so that the window fits a small screen.
    void preferSize(QTreeWidget *list, const QSize &size) const;
    // Asks for a list of makeList just tall enough to show every row it holds, and no
    // taller; on a screen too short for that it shows a few rows and scrolls.
    void showAllRows(QTreeWidget *list) const;
    // Opens the window at the size its contents ask for, within the screen, centred on it.
    void openFitted();
    // Grows the window where its contents need more room than it has, within the screen.
    void growToFit();
    QLabel *makeText(const char *name, const QString &text = QString(), bool wrap = false);
    QPushButton *makeButton(const char *name, const QString &caption);

    void tell(const QString &text, MessageBoxes::Icon icon = MessageBoxes::Icon::None);
    bool ask(const QString &text, bool defaultNo = false);

    Twips m_tw;
    Services m_services;
    DrawingStore m_store;
};

} // namespace pbz
