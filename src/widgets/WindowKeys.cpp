/*
 * Gives windows their common keyboard handling and remembered geometry through small helper
 * objects attached from outside, so the windows need no subclass. Three of the helpers are event
 * filters parented to the window or calendar they serve, which therefore deletes them; Escape is a
 * shortcut owned by the window. Key presses reach the Return filter only after the focused control
 * has ignored them, while the calendar filter sits on the inner view and sees keys before it does.
 * Geometry goes through the program settings on the first show and on later hides.
 */
#include "widgets/WindowKeys.h"

#include "services/ProgramSettings.h"
#include "services/Services.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QTableView>

namespace pbz {

namespace {

bool isReturn(const QKeyEvent *key)
{
    // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out; Return with
    // Ctrl, Shift or Alt does not count.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Presses a button on a Return that the focused control left to its window.
class ReturnPresser : public QObject {
public:
    ReturnPresser(QWidget *window, QAbstractButton *button)
        : QObject(window)
        , m_window(window)
        , m_button(button)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress || !m_button)
            return false;
        if (!isReturn(static_cast<QKeyEvent *>(event)))
            return false;
        // A focused push button takes the key itself; lists leave it on to open their rows,
        // which must not also press this.
        if (qobject_cast<const QAbstractItemView *>(QApplication::focusWidget()))
            return false;
        // isVisibleTo() asks whether the button itself has been hidden within the window, whatever
        // the state of the window on screen.
        if (!m_button->isEnabled() || !m_button->isVisibleTo(m_window))
            return false;
        m_button->click();
        // Consuming the event keeps the window's own key handling from acting on the same Return.
        return true;
    }

private:
    QWidget *m_window;
    QPointer<QAbstractButton> m_button;
};

// Restores a window's geometry when it is first shown, and keeps it when it is hidden.
class PlacementKeeper : public QObject {
public:
    explicit PlacementKeeper(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !m_restored) {
            // Set even when nothing is stored yet, because it also opens the Hide branch: a hide
            // before the first show saves nothing, and later shows do not move the window again.
            m_restored = true;
            const QByteArray saved = programSettings().value(key()).toByteArray();
            if (!saved.isEmpty())
                m_window->restoreGeometry(saved);
        } else if (event->type() == QEvent::Hide && m_restored) {
            programSettings().setValue(key(), m_window->saveGeometry());
        }
        return false;
    }

private:
    // Read at each use, so the object name must be set before the first show and stay the same;
    // windows sharing a name share one stored geometry.
    QString key() const { return QStringLiteral("Windows/%1/Geometry").arg(m_window->objectName()); }

    QWidget *m_window;
    bool m_restored = false;
};

// Turns Return, Enter and Space on a calendar's days into the click on the selected day.
class DayChooser : public QObject {
public:
    DayChooser(QCalendarWidget *calendar, QObject *view)
        : QObject(calendar)
        , m_calendar(calendar)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool space = key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
        if (!space && !isReturn(key) && key->key() != Qt::Key_Select)
            return false;
        emit m_calendar->clicked(m_calendar->selectedDate());
        return true;
    }

private:
    QCalendarWidget *m_calendar;
};

} // namespace

QString programWindowTitle(const QString &name)
{
    return name + QStringLiteral(" - ") + programTitle();
}

void closeOnEscape(QWidget *window, QAbstractButton *cancel)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QPointer<QAbstractButton> button(cancel);
    // The raw pointer is only tested for null, never dereferenced: it tells "no button was given"
    // (close the window) from "the button has since been destroyed" (do nothing).
    QObject::connect(escape, &QShortcut::activated, window, [window, button, cancel] {
        if (!cancel)
            window->close();
        else if (button)
            button->click(); // does nothing while the button is disabled
    });
}

void pressOnReturn(QWidget *window, QAbstractButton *button)
{
    new ReturnPresser(window, button);
}

void keepPlacement(QWidget *window)
{
    new PlacementKeeper(window);
}

void setUpProgramWindow(QWidget *window, const QString &name, QAbstractButton *defaultButton)
{
    window->setWindowTitle(programWindowTitle(name));
    closeOnEscape(window);
    if (defaultButton)
        pressOnReturn(window, defaultButton);
    keepPlacement(window);
}

void chooseDayByKeys(QCalendarWidget *calendar)
{
    // The view is found by the object name Qt gives it inside the calendar; if there is none, no
    // filter is installed and the keys keep their usual effect.
    if (auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")))
        new DayChooser(calendar, view);
}

} // namespace pbz
