// The question before a server's tool runs, answered by a script.

#include "ToolServerSupport.h"

namespace {

// Checks the question asked before a server's tool runs. Each test sets up a manager with one
// server, "files", started from a recorded filesystem script, and waits until it is ready. Each
// queued alerts.answer is consumed by the next question, in order, so a test's answers must match
// the number of questions it expects. The three constants are the alert's buttons in their shown
// order: Allow Once, Always Allow, Don't Allow.
class ConsentTest : public ToolServerTestBase {
protected:
    void SetUp() override {
        ToolServerTestBase::SetUp();
        writeConfig({{QStringLiteral("files"), fakeEntry({}, "filesystem-stdio.jsonl")}});
        makeManager();
        ASSERT_EQ(settled(QStringLiteral("files")).state(), ToolServer::State::ready);
    }
    QString readHello() { return run(QStringLiteral("files"), QStringLiteral("read_text_file"), hello); }
    QString write() { return run(QStringLiteral("files"), QStringLiteral("write_file"), {}); }

    const QJsonObject hello{{QStringLiteral("path"), QStringLiteral("/home/user/Shared/hello.txt")}};
    static constexpr int allowOnce = AlertPresenter::firstButton;
    static constexpr int alwaysAllow = AlertPresenter::firstButton + 1;
    static constexpr int dontAllow = AlertPresenter::firstButton + 2;
};

TEST_F(ConsentTest, AsksOnceARunWithTheArgumentsShown) {
    alerts.answer(allowOnce);
    EXPECT_TRUE(readHello().startsWith(QStringLiteral("purr\n")));
    ASSERT_EQ(alerts.requests().size(), 1);
    const AlertRequest &asked = alerts.requests()[0];
    EXPECT_EQ(asked.title, QStringLiteral("Allow files to run read_text_file?"));
    EXPECT_TRUE(asked.information.contains(QStringLiteral("\"path\": \"/home/user/Shared/hello.txt\"")));
    EXPECT_EQ(asked.buttons, (QStringList{QStringLiteral("Allow Once"), QStringLiteral("Always Allow"),
                                          QStringLiteral("Don't Allow")}));
    // Closing the alert counts as Don't Allow.
    EXPECT_EQ(AlertPresenter::cancelReply(asked), dontAllow);
    // The earlier Allow Once still covers this manager's run, so no second question is asked.
    readHello();
    EXPECT_EQ(alerts.requests().size(), 1);
}

TEST_F(ConsentTest, RefusalsAndDismissalsRunNothing) {
    alerts.answer(dontAllow);
    // A dismissed alert refuses just as Don't Allow does.
    alerts.answer(ScriptedAlertPresenter::dismiss);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(readHello(), QStringLiteral("Tool error: the user did not allow files to run read_text_file."));
    }
    // A refusal stops before any call is sent to the server.
    EXPECT_FALSE(serverLog().contains("tools/call"));
}

TEST_F(ConsentTest, AlwaysAllowIsKeptPerServerUntilWithdrawn) {
    alerts.answer(alwaysAllow);
    alerts.answer(dontAllow);
    readHello();
    EXPECT_TRUE(manager->choices().alwaysAllowed.contains(QStringLiteral("files")));
    // A new run remembers.
    makeManager();
    settled(QStringLiteral("files"));
    readHello();
    EXPECT_EQ(alerts.requests().size(), 1);
    manager->withdrawAlwaysAllow(QStringLiteral("files"));
    EXPECT_TRUE(readHello().startsWith(QStringLiteral("Tool error")));
    EXPECT_EQ(alerts.requests().size(), 2);
}

TEST_F(ConsentTest, DestructiveToolsAskEveryTimeUnlessAllowedThemselves) {
    for (int answer : {alwaysAllow, allowOnce, allowOnce, alwaysAllow}) alerts.answer(answer);
    readHello(); // the server as a whole is always allowed
    write();
    write();
    // Allowing the server does not cover a tool it marks as destructive, so each write asks again.
    // That makes one question for the read and two for the writes.
    EXPECT_EQ(alerts.requests().size(), 3);
    EXPECT_TRUE(alerts.requests()[1].information.startsWith(QStringLiteral("The server says this tool may change")));
    write(); // this tool always allowed
    write();
    EXPECT_EQ(alerts.requests().size(), 4);
    EXPECT_TRUE(manager->choices().alwaysAllowedTools.value(QStringLiteral("files")).contains(QStringLiteral("write_file")));
}

} // namespace
