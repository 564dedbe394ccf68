#pragma once

#include "services/Services.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace pbz {

// Places a window at the centre of the screen it is on (the primary screen before it
// is shown).
inline void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->move(screen->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

// A message box over `window` that leaves it the active window afterwards: some window
// managers give the focus back to the main window rather than to a tool window when a
// box closes, and the window's own focus moves need it active.
// The window may be closed while the box is open (its close box, or a key that arrives as
// the box goes): then it is left alone.
inline void tellOver(QWidget *window, MessageBoxes &messages, const QString &text,
                     MessageBoxes::Icon icon = MessageBoxes::Icon::None)
{
    const QPointer<QWidget> alive(window);
    messages.tell(window, text, icon);
    if (alive)
        window->activateWindow();
}

// The same for a Yes/No question; true for Yes. `defaultNo` makes No the default button.
inline bool askOver(QWidget *window, MessageBoxes &messages, const QString &text, bool defaultNo = false)
{
    const QPointer<QWidget> alive(window);
    const bool yes = defaultNo ? messages.askDefaultNo(window, text) : messages.ask(window, text);
    if (alive)
        window->activateWindow();
    return yes;
}

} // namespace pbz
