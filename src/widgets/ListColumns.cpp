#include "widgets/ListColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace pbz {

QVector<int> fittedColumnWidths(const QVector<int> &designed, const QVector<int> &needed, int available)
{
    QVector<int> widths(designed.size());
    for (int i = 0; i < designed.size(); ++i)
        widths[i] = std::max(designed[i], needed[i]);
    int excess = 0;
    for (int w : widths)
        excess += w;
    excess -= available;
    while (excess > 0) {
        // Narrow the column with the most to spare, by as much as it spares or is needed.
        int best = -1;
        for (int i = 0; i < widths.size(); ++i)
            if (widths[i] > needed[i] && (best < 0 || widths[i] - needed[i] > widths[best] - needed[best]))
                best = i;
        if (best < 0)
            break;
        const int cut = std::min(excess, widths[best] - needed[best]);
        widths[best] -= cut;
        excess -= cut;
    }
    return widths;
}

void fitListColumns(QTreeWidget *list, const QVector<int> &designed)
{
    const QFontMetrics metrics(list->font());
    // The item's text margins on both sides, and a little air.
    const int padding = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    QVector<int> needed(designed.size());
    for (int i = 0; i < designed.size(); ++i) {
        int width = list->header()->sectionSizeHint(i);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(list->topLevelItem(row)->text(i)) + padding);
        needed[i] = width;
    }
    // The space inside the frame, less the vertical scroll bar, which most views show.
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int available = list->width() - 2 * list->frameWidth() - scrollBar;
    const QVector<int> widths = fittedColumnWidths(designed, needed, available);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
}

} // namespace pbz
