#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace pbz {

// The band a window shows over figures made from an older history: what changed, and one
// button that makes the figures again. Hidden until showChange(); a screen reader reads
// its text as a status, and the button takes the focus order after the window's own.
class HistoryChangedNote : public QFrame {
    Q_OBJECT
public:
    // `redoCaption`: the button's caption, with its access letter ("&Recompute").
    explicit HistoryChangedNote(const QString &redoCaption, QWidget *parent = nullptr);

    // Shows historyChangedText(newDrawings).
    void showChange(int newDrawings);
    QString text() const;

signals:
    void redoRequested();

private:
    QLabel *m_text;
    QPushButton *m_redo;
};

} // namespace pbz
