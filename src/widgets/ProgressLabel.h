#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace pbz {

// A one-line label for text that may change thousands of times a second. setText()
// stores the text at once (text() is always exact) and repaints at most once per
// frame interval; the last text is always painted. Screen readers see it as a label
// whose text is shownText(), which changes only when a repaint is scheduled
// (installAccessibleInterfaces()).
class ProgressLabel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The text of the latest repaint: what screen readers are told.
    const QString &shownText() const { return m_shownText; }

    QSize sizeHint() const override;

signals:
    // Every text set, in order, whether or not it has been painted yet.
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void repaintNow();

    QString m_text;
    QString m_shownText;
    QElapsedTimer m_sinceRepaint;
    QTimer m_pending;
};

} // namespace pbz
