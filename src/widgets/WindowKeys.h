#pragma once

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QCalendarWidget;
class QWidget;

namespace pbz {

// The keyboard and the place of a window, shared by every window of the program.

// The title of a window of the program that the main window's design does not name:
// "Check a Ticket - PowerBall Zentrope".
QString programWindowTitle(const QString &name);

// Escape in `window` (and only there) presses `cancel`, its Cancel or Close, while that
// is enabled; without one it closes the window.
void closeOnEscape(QWidget *window, QAbstractButton *cancel = nullptr);

// Return or Enter in `window` presses `button` while it is enabled and shown, unless the
// focused control takes the key itself (a button presses itself, a list opens its row).
void pressOnReturn(QWidget *window, QAbstractButton *button);

// The window opens where and as large as it was when it was last closed (kept in the
// program's settings under its object name); the first time it keeps its own placement.
void keepPlacement(QWidget *window);

// All three for a window of the program: its title, Escape to close, Return to press
// `defaultButton` (none: nothing), and its placement kept.
void setUpProgramWindow(QWidget *window, const QString &name, QAbstractButton *defaultButton = nullptr);

// Return, Enter or Space on a day of `calendar` does what a click on that day does: the
// calendar emits clicked() for its selected date. (The arrow keys only select a day.)
void chooseDayByKeys(QCalendarWidget *calendar);

} // namespace pbz
