#include "widgets/Accessibility.h"

#include "widgets/ProgressLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace pbz {

namespace {

// ProgressLabel as a read-only label whose name and text are those of its latest repaint.
class ProgressLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ProgressLabelAccessible(ProgressLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: the shown text, with neither cursor nor selection.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = shown();
        start = qBound(0, start, int(all.size()));
        end = end < 0 ? int(all.size()) : qBound(start, end, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    const QString &shown() const { return static_cast<const ProgressLabel *>(object())->shownText(); }
};

bool isPlainTopLevelWindow(QObject *object)
{
    // A widget being destroyed reports QWidget's own meta-object; it gets no interface.
    if (!object->isWidgetType() || object->metaObject() == &QWidget::staticMetaObject)
        return false;
    auto *widget = static_cast<QWidget *>(object);
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ProgressLabel::staticMetaObject.className()))
        return new ProgressLabelAccessible(static_cast<ProgressLabel *>(object));
    // Reached only when no more specific interface exists for the window's class (a
    // QDialog, QMainWindow or QMessageBox has its own); Qt would make it a bare panel.
    if (className == QLatin1String("QWidget") && isPlainTopLevelWindow(object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleFactory);
}

} // namespace pbz
