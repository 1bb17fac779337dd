#include "chat/ChatPanelView.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(ChatPanelView, ALongStatusIsCutAndTheJumpButtonKeepsToTheTranscriptsCorner) {
    ChatPanelView view;
    view.show();
    auto *status = view.findChild<QLabel *>(QStringLiteral("status"));
    auto *memory = view.findChild<QPushButton *>(QStringLiteral("memoryButton"));
    auto *settings = view.findChild<QPushButton *>(QStringLiteral("settingsButton"));
    auto *transcript = view.findChild<QTextBrowser *>(QStringLiteral("transcript"));
    auto *jump = view.findChild<QPushButton *>(QStringLiteral("jumpToBottomButton"));
    ASSERT_TRUE(status && memory && settings && transcript && jump);

    const QRect memoryFrame = memory->geometry();
    const QRect settingsFrame = settings->geometry();
    EXPECT_EQ(settingsFrame, QRect(430 - 28 - 22, 376, 22, 22));
    status->setText(QString(300, u'x'));
    view.layout()->activate();
    EXPECT_EQ(memory->geometry(), memoryFrame);
    EXPECT_EQ(settings->geometry(), settingsFrame);
    EXPECT_EQ(status->geometry().right() + 1 + 8, memory->x());

    EXPECT_EQ(jump->geometry().bottomRight(), transcript->geometry().bottomRight() - QPoint(8, 8));
    EXPECT_GE(jump->width(), 112);
}

TEST(ChatPanelView, EveryButtonSaysInWordsWhatItDoes) {
    ChatPanelView view;
    for (const char *name : {"closeButton", "memoryButton", "settingsButton", "sendButton"}) {
        SCOPED_TRACE(name);
        auto *button = view.findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        // Words, not a glyph: at least one word of letters.
        EXPECT_TRUE(button->toolTip().contains(QRegularExpression(QStringLiteral("\\p{L}{4,}"))))
            << button->toolTip().toStdString();
    }
}
