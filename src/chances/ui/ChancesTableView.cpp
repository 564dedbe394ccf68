#include "chances/ui/ChancesTableView.h"

#include "widgets/SortableItem.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace pbz {

void fillChancesTable(QTableWidget *table, const ChancesTable &data, bool sortable)
{
    const QSignalBlocker blocker(table);
    table->setAccessibleName(data.title);
    table->setSortingEnabled(false);
    table->setColumnCount(static_cast<int>(data.columns.size()));
    table->setHorizontalHeaderLabels(data.columns);
    table->setRowCount(static_cast<int>(data.rows.size()));
    const QLocale locale;
    for (int r = 0; r < data.rows.size(); ++r) {
        for (int c = 0; c < data.rows[r].size(); ++c) {
            const ChancesCell &cell = data.rows[r][c];
            auto *item = new SortableItem(chancesCellText(cell, locale));
            // A value cell sorts by its value also where its text says more ("<0.01%").
            if (cell.kind != ChancesCell::Kind::Text)
                item->setData(Qt::UserRole, cell.value);
            else if (cell.sortKey)
                item->setData(Qt::UserRole, *cell.sortKey);
            item->setTextAlignment((data.isNumeric(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (cell.editable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            table->setItem(r, c, item);
        }
    }
    table->setSortingEnabled(sortable);
}

void fitChancesColumns(QTableWidget *table, int hideWhenNarrow, bool tallAsRows)
{
    const int columns = table->columnCount();
    QHeaderView *header = table->horizontalHeader();
    const int charWidth = table->fontMetrics().averageCharWidth();
    const auto cellsWidth = [table](int c) { return static_cast<QAbstractItemView *>(table)->sizeHintForColumn(c); };
    QVector<int> widths(columns);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        widths[c] = std::max(cellsWidth(c), header->sectionSizeHint(c)) + charWidth;
        total += widths[c];
    }
    // Where that is too wide (a narrow window, large text), a caption takes only its text's
    // width, the room for the sort arrow kept for the column sorted by: the columns then
    // fit without scrolling sideways.
    if (total > table->viewport()->width()) {
        const QFontMetrics captionMetrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                            captionMetrics.averageCharWidth();
        total = 0;
        for (int c = 0; c < columns; ++c) {
            int caption = 0;
            const QTableWidgetItem *item = table->horizontalHeaderItem(c);
            for (const QString &line : (item ? item->text() : QString()).split(u'\n'))
                caption = std::max(caption, captionMetrics.horizontalAdvance(line));
            caption += margins;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                caption = std::max(caption, header->sectionSizeHint(c));
            widths[c] = std::max(cellsWidth(c), caption) + charWidth / 2;
            total += widths[c];
        }
    }
    if (hideWhenNarrow >= 0 && hideWhenNarrow < columns) {
        const bool narrow = total > table->viewport()->width();
        table->setColumnHidden(hideWhenNarrow, narrow);
        if (narrow) {
            total -= widths[hideWhenNarrow];
            widths[hideWhenNarrow] = 0;
        }
    }
    const int room = table->viewport()->width() - total;
    for (int c = 0; c < columns; ++c) {
        const int extra = room > 0 && total > 0 ? room * widths[c] / total : 0;
        table->setColumnWidth(c, widths[c] + extra);
    }
    if (tallAsRows) {
        // As tall as its rows (and the scroll bar, in a window too narrow for it).
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const QMargins frame = table->contentsMargins();
        const int scrollBar = room < 0 ? table->horizontalScrollBar()->sizeHint().height() : 0;
        table->setFixedHeight(header->sizeHint().height() + table->verticalHeader()->length() + frame.top() +
                              frame.bottom() + scrollBar);
    }
}

} // namespace pbz
