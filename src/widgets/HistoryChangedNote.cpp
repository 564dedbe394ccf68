#include "widgets/HistoryChangedNote.h"

#include "services/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace pbz {

HistoryChangedNote::HistoryChangedNote(const QString &redoCaption, QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_redo(new QPushButton(redoCaption, this))
{
    setObjectName(QStringLiteral("historyChangedNote"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip colours are the palette's own "note" pair, readable in light and dark.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_text->setObjectName(QStringLiteral("historyChangedText"));
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setWordWrap(true);
    m_redo->setObjectName(QStringLiteral("historyChangedRedo"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_redo);
    connect(m_redo, &QPushButton::clicked, this, [this] {
        hide();
        emit redoRequested();
    });
    hide();
}

void HistoryChangedNote::showChange(int newDrawings)
{
    m_text->setText(historyChangedText(newDrawings));
    setAccessibleName(m_text->text());
    show();
}

QString HistoryChangedNote::text() const
{
    return m_text->text();
}

} // namespace pbz
