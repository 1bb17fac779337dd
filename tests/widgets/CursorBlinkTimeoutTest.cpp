#include "widgets/CursorBlinkTimeout.h"

#include "support/Await.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Counts the line edit's paints: a blinking cursor repaints it every half period.
class CountingLineEdit : public QLineEdit {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override {
        ++paints;
        QLineEdit::paintEvent(event);
    }
};

} // namespace

TEST(CursorBlinkTimeout, AnIdleCursorStopsBlinkingAndTheNextKeyStartsItAgain) {
    QApplication::setCursorFlashTime(100);
    CountingLineEdit input;
    input.show();
    input.activateWindow();
    input.setFocus();
    ASSERT_TRUE(spinUntil([&] { return input.hasFocus(); }));
    {
        CursorBlinkTimeout timeout(300);
        // Blinking while there is input...
        const int before = input.paints;
        EXPECT_TRUE(spinUntil([&] { return input.paints >= before + 3; }, 2000));
        // ...steady once idle: the desktop's flash time is set aside and nothing repaints.
        ASSERT_TRUE(spinUntil([] { return QApplication::cursorFlashTime() == 0; }, 5000));
        runEventsFor(100);
        const int idle = input.paints;
        runEventsFor(500);
        EXPECT_LE(input.paints, idle + 1);

        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&input, &key);
        EXPECT_EQ(QApplication::cursorFlashTime(), 100);
        EXPECT_EQ(input.text(), QStringLiteral("a"));
        const int typed = input.paints;
        EXPECT_TRUE(spinUntil([&] { return input.paints >= typed + 3; }, 2000));
    }
    // Gone: the desktop's setting is back as it was.
    EXPECT_EQ(QApplication::cursorFlashTime(), 100);
}
