/*
 * Checks that a message box shown for an alert request always resolves the awaited answer. The
 * answer comes from a button click, from Escape or close, or from the destruction of the window
 * that hosts the box. Each test presents a request, schedules the user's action with a zero-delay
 * timer so it runs inside `await`'s event loop, and compares the reply with the presenter's answer
 * constants. A last test reads the box and its buttons through the accessibility interfaces.
 */
#include "widgets/MessageBoxAlertPresenter.h"

#include "support/Await.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Builds a two-button warning: index 0 is "Cancel" and index 1 is "Forget Everything". The
// argument names which index counts as cancel.
AlertRequest question(int cancelButton = 0) {
    return {QStringLiteral("Forget every saved memory?"),
            QStringLiteral("This cannot be undone."),
            {QStringLiteral("Cancel"), QStringLiteral("Forget Everything")},
            AlertRequest::Style::warning,
            cancelButton};
}

enum class Dismissal { escape, close, windowGone };

// Dismisses the one box open on `window` the way a user (or the window's end) does.
void dismiss(QWidget *window, Dismissal how) {
    // Inside a void helper, a failed ASSERT only returns from the helper, so the test goes on and
    // fails at the awaited answer.
    auto *box = window->findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    if (how == Dismissal::escape) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape goes to the focused button if there is one, otherwise to the box itself.
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &escape);
    } else if (how == Dismissal::close) {
        box->close();
    } else {
        // Deleting the host window destroys the box as its child, with no button ever clicked.
        delete window;
    }
}

// The answer must arrive however the box goes away: clicked from the event loop (as a user
// does), or destroyed along with the window it sits on.
TEST(MessageBoxAlertPresenter, AnswersWhateverEndsTheQuestion) {
    QWidget window;
    window.show();
    MessageBoxAlertPresenter presenter(&window);
    auto clicked = presenter.present(question());
    // The click is queued rather than made at once, so it runs from the event loop after `present`
    // has returned.
    QTimer::singleShot(0, &window, [&] { window.findChild<QMessageBox *>()->buttons().constLast()->click(); });
    // The last button has index 1, so the answer is `firstButton + 1`.
    EXPECT_EQ(await(std::move(clicked)), AlertPresenter::firstButton + 1);
    // Deferred deletes are flushed so that a box released with deleteLater is already gone when
    // the next line checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMessageBox *>().isEmpty()) << "an answered box is deleted";

    // A separate top-level child window is used, so it can be destroyed while `window` lives on.
    auto *doomed = new QWidget(&window, Qt::Window);
    doomed->show();
    MessageBoxAlertPresenter onDoomed(doomed);
    auto orphaned = onDoomed.present(question());
    ASSERT_NE(doomed->findChild<QMessageBox *>(), nullptr);
    QTimer::singleShot(0, &window, [doomed] { delete doomed; });
    // The box is destroyed without a click, and `question()` declares index 0 as cancel, so the
    // answer is `firstButton`.
    EXPECT_EQ(await(std::move(orphaned)), AlertPresenter::firstButton);
}

// Dismissing never clicks a button: it gives the declared cancel answer, whatever its position,
// or no button's answer when none is declared.
TEST(MessageBoxAlertPresenter, DismissingGivesTheCancelAnswer) {
    struct Case {
        int cancelButton;
        int reply;
    };
    // Each case pairs a declared cancel index with the answer every way of dismissing must give.
    // `noButton` maps to `dismissed`.
    const Case cases[] = {{0, AlertPresenter::firstButton},
                          {1, AlertPresenter::firstButton + 1},
                          {AlertRequest::noButton, AlertPresenter::dismissed}};
    QWidget window;
    window.show();
    for (const Case &c : cases) {
        for (Dismissal how : {Dismissal::escape, Dismissal::close, Dismissal::windowGone}) {
            // A fresh host window is made per case and way, because the windowGone way deletes it.
            auto *on = new QWidget(&window, Qt::Window);
            on->show();
            MessageBoxAlertPresenter presenter(on);
            auto answer = presenter.present(question(c.cancelButton));
            QTimer::singleShot(0, &window, [on, how] { dismiss(on, how); });
            EXPECT_EQ(await(std::move(answer)), c.reply) << c.cancelButton << " " << int(how);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // After windowGone, `on` is already deleted and must not be touched.
            if (how != Dismissal::windowGone) {
                EXPECT_TRUE(on->findChildren<QMessageBox *>().isEmpty());
                delete on;
            }
        }
    }
}

} // namespace

// A screen reader meets the box as an alert that says its question, with buttons named by words.
TEST(MessageBoxAlertPresenter, AScreenReaderHearsTheQuestionAndItsButtons) {
    QWidget window;
    window.show();
    MessageBoxAlertPresenter presenter(&window);
    auto answer = presenter.present(question());
    auto *box = window.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::AlertMessage);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Forget every saved memory?"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("This cannot be undone."));
    QStringList buttons;
    for (QAbstractButton *button : box->buttons()) {
        QAccessibleInterface *b = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(b->role(), QAccessible::Button);
        buttons << b->text(QAccessible::Name);
    }
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Forget Everything")}));
    // Clicks the first button so the pending answer resolves before `window` goes out of scope.
    QTimer::singleShot(0, &window, [box] { box->buttons().constFirst()->click(); });
    EXPECT_EQ(await(std::move(answer)), AlertPresenter::firstButton);
}
