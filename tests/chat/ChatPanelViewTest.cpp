/*
 * Builds the real chat panel widget and checks its layout and wording by finding child widgets
 * through their object names. A long status must not push the header buttons, and the
 * jump-to-bottom button must sit in the transcript's corner. Every button must carry a worded
 * tooltip, and a long status must be cut to its width at both 1× and 2× pixel ratios.
 */
#include "chat/ChatPanelView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

// A 300-character status followed by a forced layout pass must leave both header buttons where
// they were, with the status ending 8 px short of the memory button.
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

    // The jump button's bottom-right corner sits 8 px in from the transcript's corner on both
    // axes.
    EXPECT_EQ(jump->geometry().bottomRight(), transcript->geometry().bottomRight() - QPoint(8, 8));
    EXPECT_GE(jump->width(), 112);
}

TEST(ChatPanelView, EveryButtonSaysInWordsWhatItDoes) {
    ChatPanelView view;
    for (const char *name : {"closeButton", "memoryButton", "settingsButton", "sendButton"}) {
        SCOPED_TRACE(name);
        // Looked up as QAbstractButton so that any button subclass matches. The regular expression
        // asks for four letters in a row, in any script.
        auto *button = view.findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        // Words, not a glyph: at least one word of letters.
        EXPECT_TRUE(button->toolTip().contains(QRegularExpression(QStringLiteral("\\p{L}{4,}"))))
            << button->toolTip().toStdString();
    }
}

// The status line ends in "…" within its width at 1× and 2×, and keeps its whole text for
// the tooltip and for screen readers.
TEST(ChatPanelView, ALongStatusEndsInAnEllipsisAndKeepsItsWholeText) {
    ChatPanelView view;
    view.show();
    StatusLabel *status = view.status();
    const QString text =
        QStringLiteral("Install and start Ollama, or add your gateway key in Settings. Déjà vu · naïve");
    status->setText(text);
    status->setFixedWidth(160);
    EXPECT_EQ(status->text(), text);
    EXPECT_EQ(status->toolTip(), text);
    EXPECT_EQ(status->accessibleDescription(), text);
    for (qreal ratio : {1.0, 2.0}) {
        // A 1×1 image with the given pixel ratio serves as the paint device, so the cut is
        // measured with that ratio's font metrics.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDevicePixelRatio(ratio);
        const QString shown = status->shownText(&device);
        ASSERT_TRUE(shown.endsWith(u'…')) << ratio;
        EXPECT_TRUE(text.startsWith(shown.chopped(1))) << ratio; // cut between letters, not inside one
        EXPECT_LE(QFontMetricsF(status->font(), &device).horizontalAdvance(shown), status->contentsRect().width())
            << ratio;
    }
    status->setFixedWidth(2000);
    // Called without a device here, so the default measuring path is checked too.
    EXPECT_EQ(status->shownText(), text); // room enough: nothing is cut
}
