#include "voice/Speaker.h"
#include "support/FakeSpeechEngine.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

class SpeakerTest : public ::testing::Test {
protected:
    void SetUp() override { speaker.setEnabled(true); }
    FakeSpeechEngine engine;
    Speaker speaker{engine};
};

} // namespace

// Sentences go to the engine cleaned and in order, each as soon as its chunk completes it; the
// rest when the reply ends. The pet hears when speech starts and ends.
TEST_F(SpeakerTest, speaksEachSentenceInOrderAsItCompletes) {
    QList<bool> speaking;
    QObject::connect(&speaker, &Speaker::speaking, [&](bool on) { speaking.append(on); });
    speaker.begin();
    speaker.append(QStringLiteral("*stretches* Hello **there**. How"));
    EXPECT_EQ(engine.said, QStringList{QStringLiteral("Hello there.")});
    speaker.append(QStringLiteral(" are you? I saw `code` and"));
    EXPECT_EQ(engine.said, (QStringList{QStringLiteral("Hello there."), QStringLiteral("How are you?")}));
    speaker.finish(QStringLiteral("ignored: the reply streamed"));
    EXPECT_EQ(engine.said, (QStringList{QStringLiteral("Hello there."), QStringLiteral("How are you?"),
                                        QStringLiteral("I saw code and")}));
    engine.finishOne();
    engine.finishOne();
    engine.finishOne();
    EXPECT_EQ(speaking, (QList<bool>{true, false}));
}

// Text that came with a request for tools is dropped, with what of it is being spoken; the answer
// after the tools is spoken.
TEST_F(SpeakerTest, withdrawnTextIsDroppedAndSilenced) {
    speaker.begin();
    speaker.append(QStringLiteral("Let me check your calendar. One"));
    ASSERT_TRUE(engine.isSpeaking());
    speaker.withdraw();
    EXPECT_FALSE(engine.isSpeaking());
    speaker.append(QStringLiteral("You have a dentist at three. "));
    speaker.finish(QStringLiteral("You have a dentist at three."));
    EXPECT_EQ(engine.said, (QStringList{QStringLiteral("Let me check your calendar."),
                                        QStringLiteral("You have a dentist at three.")}));
    EXPECT_EQ(engine.queue, QStringList{QStringLiteral("You have a dentist at three.")});
}

// A reply that never streamed (an answer that needs no model) is spoken whole when it ends.
TEST_F(SpeakerTest, replyWithoutStreamSpokenAtFinish) {
    speaker.begin();
    speaker.finish(QStringLiteral("I keep notes. They stay here! 😺"));
    EXPECT_EQ(engine.said, (QStringList{QStringLiteral("I keep notes."), QStringLiteral("They stay here!")}));
}

// Stop (the button, Escape) silences at once, and nothing more of that reply follows; a new
// message does the same before its own reply.
TEST_F(SpeakerTest, stopAndNewMessageSilenceAtOnce) {
    speaker.begin();
    speaker.append(QStringLiteral("First sentence. Second "));
    speaker.stop();
    EXPECT_FALSE(engine.isSpeaking());
    speaker.append(QStringLiteral("sentence. Third."));
    speaker.finish({});
    EXPECT_EQ(engine.said, QStringList{QStringLiteral("First sentence.")});

    speaker.begin();
    speaker.append(QStringLiteral("Old reply goes on. And"));
    speaker.begin();
    EXPECT_FALSE(engine.isSpeaking());
    speaker.append(QStringLiteral("New one. "));
    EXPECT_EQ(engine.said.last(), QStringLiteral("New one."));
}

// Switched off, nothing is spoken; switching off mid-reply silences it.
TEST_F(SpeakerTest, offSpeaksNothing) {
    speaker.begin();
    speaker.append(QStringLiteral("Talking now. More"));
    speaker.setEnabled(false);
    EXPECT_FALSE(engine.isSpeaking());
    speaker.append(QStringLiteral(" text. "));
    speaker.begin();
    speaker.append(QStringLiteral("Silent reply. "));
    speaker.finish(QStringLiteral("Silent reply."));
    EXPECT_EQ(engine.said, QStringList{QStringLiteral("Talking now.")});
}
