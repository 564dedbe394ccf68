#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QTextBrowser;

namespace pbz {

// The help page shown in the program, for when no web browser opened it: a note naming
// the page's file above the page itself. Links within the page move within it; a link to
// anything else is handed to `openElsewhere`. One window at a time; deleted when closed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows `page` in the one help window, opening it (as a window of `owner`, which
    // closes it) or bringing it to the front.
    static HelpWindow *showPage(const QUrl &page, QWidget *owner, std::function<void(const QUrl &)> openElsewhere);
    // The open help window, or nullptr.
    static HelpWindow *instance();

    QLabel *note() const { return m_note; }
    QTextBrowser *page() const { return m_page; }

private:
    HelpWindow(QWidget *owner, std::function<void(const QUrl &)> openElsewhere);
    void show(const QUrl &page);
    void follow(const QUrl &link);

    QLabel *m_note = nullptr;
    QTextBrowser *m_page = nullptr;
    std::function<void(const QUrl &)> m_openElsewhere;
};

} // namespace pbz
