#include "widgets/MessageBoxAlertPresenter.h"

#include "support/Await.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

AlertRequest question() {
    return {QStringLiteral("Forget every saved memory?"),
            QStringLiteral("This cannot be undone."),
            {QStringLiteral("Cancel"), QStringLiteral("Forget Everything")},
            AlertRequest::Style::warning};
}

// The answer must arrive however the box goes away: clicked from the event loop (as a user
// does), or destroyed along with the window it sits on.
TEST(MessageBoxAlertPresenter, AnswersWhateverEndsTheQuestion) {
    QWidget window;
    window.show();
    MessageBoxAlertPresenter presenter(&window);
    auto clicked = presenter.present(question());
    QTimer::singleShot(0, &window, [&] { window.findChild<QMessageBox *>()->buttons().constLast()->click(); });
    EXPECT_EQ(await(std::move(clicked)), AlertPresenter::firstButton + 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMessageBox *>().isEmpty()) << "an answered box is deleted";

    auto *doomed = new QWidget(&window, Qt::Window);
    doomed->show();
    MessageBoxAlertPresenter onDoomed(doomed);
    auto orphaned = onDoomed.present(question());
    ASSERT_NE(doomed->findChild<QMessageBox *>(), nullptr);
    QTimer::singleShot(0, &window, [doomed] { delete doomed; });
    EXPECT_EQ(await(std::move(orphaned)), AlertPresenter::firstButton);
}

} // namespace
