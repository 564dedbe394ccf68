// The program's real message boxes: a window stays open while one of its boxes is shown, so
// a handler that showed the box (and the control that called it) never finds its window
// deleted under it.
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace pbz;

namespace {

// While the next box is open: tries to close `window` (as an Escape that reaches it as the
// box goes would), notes whether that closed it, then answers the box.
void closeWindowThenAnswer(QWidget *window, bool *closed)
{
    QTimer::singleShot(0, [window, closed] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *closed = window->close();
        box->done(QMessageBox::No);
    });
}

} // namespace

TEST(QtMessageBoxes, AWindowStaysOpenWhileOneOfItsBoxesIsShown)
{
    QtMessageBoxes boxes;
    const std::function<void(QWidget *)> shows[] = {
        [&](QWidget *w) { boxes.tell(w, QStringLiteral("A refusal.")); },
        [&](QWidget *w) { boxes.tellWithDetails(w, QStringLiteral("A list."), QStringLiteral("Details.")); },
        [&](QWidget *w) { boxes.ask(w, QStringLiteral("A question?")); },
        [&](QWidget *w) { boxes.askDefaultNo(w, QStringLiteral("Delete?")); },
        [&](QWidget *w) { boxes.choose(w, QStringLiteral("Which?"), {QStringLiteral("One")}, 0); },
    };
    for (const auto &show : shows) {
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const QPointer<QWidget> alive(window);
        bool closed = true;
        closeWindowThenAnswer(window, &closed);
        show(window);
        QApplication::processEvents();
        EXPECT_FALSE(closed);
        ASSERT_TRUE(alive);
        // Once the box is gone the window closes as it always did.
        EXPECT_TRUE(window->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive);
    }
}
