#pragma once

#include "widgets/BallShape.h"
#include "widgets/ClickableImage.h"
#include "widgets/ProgressLabel.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace pbz::testing {

// A window's control found by its object name (the name the design gives it); a missing
// control fails the test.
template <class T = QWidget> T *control(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        ADD_FAILURE() << "no control named " << name.toStdString();
    return found;
}

inline QPushButton *button(const QObject &window, const char *name)
{
    return control<QPushButton>(window, QString::fromLatin1(name));
}

inline QLabel *label(const QObject &window, const char *name)
{
    return control<QLabel>(window, QString::fromLatin1(name));
}

inline QTreeWidget *list(const QObject &window, const char *name)
{
    return control<QTreeWidget>(window, QString::fromLatin1(name));
}

inline QAction *action(const QObject &window, const char *name)
{
    return control<QAction>(window, QString::fromLatin1(name));
}

// The main window's ball row: Label1(k) and Shape1(k), k from 0 (white) to 5 (Powerball).
inline QLabel *ballLabel(const QObject &window, int k)
{
    return control<QLabel>(window, QStringLiteral("Label1_%1").arg(k));
}

inline BallShape *ballShape(const QObject &window, int k)
{
    return control<BallShape>(window, QStringLiteral("Shape1_%1").arg(k));
}

// The main window's status bar panel, i from 0 (panel 1) to 2 (panel 3).
inline QLabel *statusPanel(const QObject &window, int i)
{
    return control<QLabel>(window, QStringLiteral("StatusBar1Panel%1").arg(i + 1));
}

// Puts rows into a list as the window's views do.
inline void fillRows(QTreeWidget *list, const QVector<QStringList> &rows)
{
    list->clear();
    for (const QStringList &row : rows)
        list->addTopLevelItem(new QTreeWidgetItem(row));
}

} // namespace pbz::testing
