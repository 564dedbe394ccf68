#pragma once

#include <QGuiApplication>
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

} // namespace pbz
