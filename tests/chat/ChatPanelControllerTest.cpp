/*
 * Drives the chat panel controller end to end against a scripted local model server on loopback,
 * so each test exercises real HTTP, JSON parsing, the engine and the Qt widgets together.
 * ChatFixture builds the engine with a memory file in a temporary folder, then the controller with
 * a manual clock and scripted alert answers, and records every mood the controller emits. Tests
 * open the window, type through real key events, then move time only by advancing the clock in 22
 * ms steps, one typing tick each, while spinUntil lets network events arrive. Server routes are
 * swapped per test, so a test sets its reply before it sends.
 */
#include "chat/ChatPanelController.h"
#include "chat/BrainSetupPanel.h"
#include "config/AppSettings.h"

#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"
#include "chat/ChatTurn.h"
#include "chat/CircularSendButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechPanel.h"
#include "integrations/AppleNotesTool.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "platform/Alerts.h"
#include "platform/Awaitable.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"
#include "widgets/LiveStatus.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Builds a whole, non-streamed chat reply body with done set to true. The controller types it out
// over ticks just as it does streamed text.
QByteArray chatReply(const QString &content) {
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    QJsonObject reply{{QStringLiteral("model"), QStringLiteral("llama3.2:latest")},
                      {QStringLiteral("created_at"), QStringLiteral("2023-12-12T14:13:43.416799Z")},
                      {QStringLiteral("message"), message},
                      {QStringLiteral("done"), true}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A local Ollama on loopback, an engine with its memory in a temporary folder, and the
// chat controller on a manual clock with scripted alerts.
struct ChatFixture : ::testing::Test {
    QTemporaryDir dir;
    LoopbackServer server;
    // Every timer the controller uses runs from this clock, so nothing advances unless a test
    // calls advance. The fixed start time also names the unreadable copies the memory store sets
    // aside.
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(21, 0), QTimeZone::utc())};
    // Queued answers are used in order, one for each dialog shown, and every dialog is recorded in
    // requests() so tests can check titles, buttons and styles.
    ScriptedAlertPresenter alerts;
    // Left null unless a derived fixture sets it before SetUp, which makes the engine use the
    // platform's own notes tool.
    std::shared_ptr<AppleNotesTool> notes; // null: the platform's
    std::shared_ptr<ModelService> models;
    std::unique_ptr<AssistantEngine> engine;
    std::unique_ptr<ChatPanelController> chat;
    // Every mood the controller emits, in order. openWindow clears it, so a test sees only the
    // moods after the window opens.
    QList<PetMood> moods;

    // Routes are registered before the engine exists because the engine connects at start and asks
    // for the model list at once. A default chat reply of ten digits is installed so tests that do
    // not care about the text still get a ten-character reply to time against.
    void SetUp() override {
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
        });
        server.route("/api/embed", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")));
        });
        replyWith(QStringLiteral("0123456789"));
        ModelSettings settings;
        settings.provider = ModelProviderKind::localOllama;
        settings.ollamaEndpoint = server.url().toString();
        settings.ollamaModel = QStringLiteral("llama3.2:latest");

        AssistantEngine::Dependencies dependencies;
        dependencies.models =
            std::make_shared<ModelService>(std::make_shared<AppSettings>(), std::make_shared<QtHttpClient>());
        dependencies.models->settings().setModel(settings);
        models = dependencies.models;
        dependencies.memory = std::make_shared<MemoryStore>(dir.filePath(QStringLiteral("memory.json")));
        dependencies.notes = notes;
        engine = std::make_unique<AssistantEngine>(dependencies);
        chat =
            std::make_unique<ChatPanelController>(*engine, dependencies.models, dependencies.memory, &clock, &alerts);
        // Connected before the wait below, so the sleeping mood from the first connection is
        // captured.
        QObject::connect(chat.get(), &ChatPanelController::moodChanged, [this](PetMood mood) { moods.append(mood); });
        // SetUp returns only once the first connection attempt has settled, so every test starts
        // with a known status line and mood.
        ASSERT_TRUE(
            spinUntil([&] { return chat->view()->status()->text() != QStringLiteral("Connecting to Ollama…"); }));
    }

    // The controller goes first so no turn can start more memory work. Background memory writes
    // are then awaited before the engine closes its connections, which keeps the temporary folder
    // in use until they finish.
    void TearDown() override {
        chat.reset();
        if (engine) await(engine->memoryWorkFinished());
        engine.reset(); // closes its HTTP connections, so the server stops at once
    }

    // Replaces the chat route, so this affects the next request only. A delay holds the answer
    // back on the server, which keeps the thinking line on screen while the test advances the
    // clock.
    void replyWith(const QString &content, std::chrono::milliseconds delay = 0ms) {
        server.route("/api/chat", [content, delay](const LoopbackServer::Request &) {
            LoopbackServer::Reply reply = LoopbackServer::json(chatReply(content));
            reply.delay = delay;
            return reply;
        });
    }

    // Ollama's streamed reply: one line a piece, then the "done" line; `cut` drops the
    // connection instead of sending it.
    void streamWith(const QStringList &pieces, std::chrono::milliseconds gap, bool cut = false) {
        // Each piece becomes one newline-terminated JSON object, as the streamed wire format
        // expects. The final done line is left off when the stream is cut, so the client sees a
        // body that ends early.
        std::vector<QByteArray> lines;
        const auto line = [](const QString &content, bool done) {
            QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                                {QStringLiteral("content"), content}};
            return QJsonDocument(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("done"), done}})
                       .toJson(QJsonDocument::Compact) +
                   '\n';
        };
        for (const QString &piece : pieces) lines.push_back(line(piece, false));
        if (!cut) lines.push_back(line(QString(), true));
        server.route("/api/chat", [lines, gap, cut](const LoopbackServer::Request &) {
            return LoopbackServer::streamed(lines, "application/x-ndjson", gap, cut);
        });
    }

    // Checks the end of the whole transcript text, which is where the newest line goes.
    bool endsWith(const QString &text) const { return transcript().endsWith(text); }

    void openWindow() {
        // The rectangle is the anchor the chat bubble opens beside. Toggling while hidden opens
        // the window and gives the input focus.
        chat->toggle(QRect(300, 400, 124, 124));
        // Drops the listening mood that opening emits, so later assertions start from an empty
        // list.
        moods.clear();
    }

    // Goes through the input's own Return key handling, so trimming, blank checks and the
    // turn-running guard are the same as for a user.
    void type(const QString &text) {
        chat->view()->input()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(chat->view()->input(), &enter);
    }

    QString transcript() const { return chat->view()->transcript()->toPlainText(); }
};

} // namespace

// While the window is hidden a successful connection sends the pet to sleep rather than to
// listening. The greeting is on the transcript before the window first opens.
TEST_F(ChatFixture, ConnectsAtStartAndShowsTheModel) {
    EXPECT_EQ(chat->view()->status()->text(),
              QStringLiteral("Connected · llama3.2:latest · ") + AssistantEngine::versionLabel());
    EXPECT_EQ(moods, QList<PetMood>{PetMood::sleeping}); // connected while hidden
    EXPECT_FALSE(chat->isVisible());
    EXPECT_TRUE(transcript().startsWith(QStringLiteral("Dodav: Hi! I’m Deziv era Vad—useful, adorable")));
}

TEST_F(ChatFixture, ATurnKeepsTheFieldOpenTypesTheReplyAndSendsWhatWasTypedAfterIt) {
    openWindow();
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(chat->window()->focusWidget(), chat->view()->input());

    // Whitespace alone is trimmed to nothing, so no turn starts, no mood changes and the field
    // stays as it was.
    type(QStringLiteral("   "));
    EXPECT_TRUE(chat->view()->input()->isEnabled()); // blank text: nothing happens
    EXPECT_TRUE(moods.isEmpty());

    // Leading and trailing spaces and the newline are trimmed before the message is shown and
    // sent.
    type(QStringLiteral("  count for me \n"));
    EXPECT_TRUE(chat->isTurnRunning());
    EXPECT_TRUE(chat->view()->sendButton()->isStopMode()); // the send button stops the turn now
    EXPECT_TRUE(chat->view()->input()->text().isEmpty());
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Thinking…"));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nYou: count for me\n\nDodav is batting ideas around\n")));
    EXPECT_EQ(moods, QList<PetMood>{PetMood::thinking});

    // Typing goes on during the turn; Enter sends nothing and keeps the text.
    type(QStringLiteral("second"));
    EXPECT_TRUE(chat->view()->input()->isEnabled());
    EXPECT_EQ(chat->view()->input()->text(), QStringLiteral("second"));
    EXPECT_FALSE(transcript().contains(QStringLiteral("You: second")));

    // The server answers at once, but the reply waits for clock ticks to be typed, so this waits
    // only for the network and the switch to talking.
    ASSERT_TRUE(spinUntil([&] { return moods.contains(PetMood::talking); }));
    EXPECT_FALSE(transcript().contains(QStringLiteral("batting ideas"))); // thinking line gone
    // Three characters every 22 ms: 3, 3, 3, 1.
    for (const char *typed : {"012", "012345", "012345678", "0123456789"}) {
        EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav: ") + QString::fromLatin1(typed))) << typed;
        EXPECT_TRUE(chat->isTurnRunning());
        clock.advance(22ms);
    }
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    EXPECT_TRUE(chat->view()->sendButton()->isEnabled());
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nYou: count for me\n\nDodav: 0123456789\n")));
    EXPECT_EQ(chat->view()->status()->text(),
              QStringLiteral("Connected · llama3.2:latest · ") + AssistantEngine::versionLabel());
    EXPECT_EQ(moods, (QList<PetMood>{PetMood::thinking, PetMood::talking, PetMood::purring}));
    // Enter during the turn kept "second" in the field but did not queue a second request.
    EXPECT_EQ(server.requests("/api/chat").size(), 1u);
    EXPECT_FALSE(transcript().contains(QStringLiteral("You: second")));
    EXPECT_EQ(chat->view()->input()->text(), QStringLiteral("second"));

    // The purring mood turns happy only after 2200 ms on the clock. One millisecond short of that,
    // no mood has been added.
    clock.advance(2199ms);
    EXPECT_EQ(moods.size(), 3);
    clock.advance(1ms);
    EXPECT_EQ(moods.last(), PetMood::happy);

    // Sending the kept text by Enter shows that the field was never cleared during the earlier
    // turn.
    type(chat->view()->input()->text()); // Enter once the turn is over
    EXPECT_TRUE(transcript().contains(QStringLiteral("\nYou: second\n")));
    EXPECT_TRUE(chat->view()->input()->text().isEmpty());
    // The default reply needs four ticks. Each pass advances one and lets events run, so the loop
    // works whether the reply arrives before or after the first tick.
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
}

// The leading stage direction in asterisks and the sparkle are dropped, the bold and code marks
// are removed from the text, and the bold word keeps a heavier weight. The cursor is set one
// character into "Hi" so it reads that character's format.
TEST_F(ChatFixture, RendersTheReplyAndDropsTheStageDirection) {
    replyWith(QStringLiteral("*purrs* ✨\n**Hi** `x`"));
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav: Hi x\n")));
    EXPECT_FALSE(transcript().contains(QStringLiteral("purrs")));
    QTextCursor cursor(chat->view()->transcript()->document());
    cursor.setPosition(int(transcript().lastIndexOf(QStringLiteral("Hi"))) + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::DemiBold);
}

// The 400 ms server delay keeps the turn thinking while the clock moves in 500 ms steps.
TEST_F(ChatFixture, ThinkingLineRotatesAndShowsToolActivity) {
    replyWith(QStringLiteral("ok"), 400ms);
    openWindow();
    type(QStringLiteral("what is on my calendar"));
    // Before the first tick the activity shows as it is.
    Q_EMIT engine->toolActivity(QStringLiteral("Dodav is checking your calendar"));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav is checking your calendar.\n")));
    clock.advance(500ms);
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav is checking your calendar..\n")));
    // After it, the sentence goes on.
    Q_EMIT engine->toolActivity(QStringLiteral("Dodav is checking your calendar"));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nand now she’s checking your calendar...\n")));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    // Once the reply arrives the thinking line, with any tool activity in it, is removed rather
    // than kept as history.
    EXPECT_FALSE(transcript().contains(QStringLiteral("checking your calendar")));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nYou: what is on my calendar\n\nDodav: ok\n")));
}

// Ten 500 ms ticks move on to the next phrase. The expected dot counts at frames 10 and 57 check
// both the phrase order and the dot cycle, and at frame 57 the text is back to the opening phrase.
TEST_F(ChatFixture, PhrasesRotateEveryTenTicks) {
    replyWith(QStringLiteral("ok"), 400ms);
    openWindow();
    type(QStringLiteral("think hard"));
    clock.advance(500ms * 10);
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nand now she’s consulting her whiskers..\n")));
    clock.advance(500ms * 47); // frame 57
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav is batting ideas around.\n")));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
}

TEST_F(ChatFixture, AFailedTurnIsShownAndTheInputComesBack) {
    // A 404 with the server's error body stands for a model the server does not have. The status
    // names that case while still showing a connection.
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-error-404.json")), 404);
    });
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Connected · model missing"));
    EXPECT_EQ(moods, (QList<PetMood>{PetMood::thinking, PetMood::worried}));
    const QString text = transcript();
    // The error is a quiet line of its own, not Dodav talking, with a way to send the message again.
    const qsizetype notice = text.lastIndexOf(QStringLiteral("\n⚠ "));
    ASSERT_GT(notice, text.indexOf(QStringLiteral("You: hello")));
    EXPECT_GT(text.size() - notice, 10);
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Try Again\n")));
    // One assistant line in the whole transcript means the failure was not shown as something the
    // assistant said.
    EXPECT_EQ(text.count(QStringLiteral("Dodav: ")), 1); // the greeting alone
    EXPECT_FALSE(text.contains(QStringLiteral("batting ideas")));
    QTextCursor cursor(chat->view()->transcript()->document());
    cursor.setPosition(int(notice) + 3);
    EXPECT_TRUE(cursor.charFormat().fontItalic());
    // The setup panel is kept for cases where no server answers. A 404 proves one does.
    EXPECT_FALSE(chat->view()->brainSetup()->isVisible()); // a server answered

    replyWith(QStringLiteral("back"));
    // The retry link's URL goes through the same handler a click on the link would use. It
    // re-sends the last message as a new turn below the notice.
    Q_EMIT chat->view()->actionRequested(QUrl(QStringLiteral("dodav:retry")));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("Try Again\n\nYou: hello\n\nDodav is batting ideas around\n")));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("\nDodav: back\n")));
}

// Once a reply finishes, a happy mood is scheduled on the clock. Closing must cancel it, so 3000
// ms later no mood has been added after sleeping.
TEST_F(ChatFixture, ClosingCancelsThePendingMood) {
    replyWith(QStringLiteral("hi"));
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    chat->closeBubble();
    EXPECT_FALSE(chat->isVisible());
    EXPECT_EQ(moods.last(), PetMood::sleeping);
    const auto count = moods.size();
    clock.advance(3000ms);
    EXPECT_EQ(moods.size(), count);
}

// Escape with no turn running closes the window. The toggle calls below check that each open emits
// listening and each close emits sleeping.
TEST_F(ChatFixture, EscapeClosesTheWindowAndToggleReopensIt) {
    openWindow();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chat->view()->input(), &escape);
    EXPECT_FALSE(chat->isVisible());
    EXPECT_EQ(moods, QList<PetMood>{PetMood::sleeping});

    chat->toggle(QRect(300, 400, 124, 124));
    EXPECT_TRUE(chat->isVisible());
    chat->toggle(QRect(300, 400, 124, 124));
    EXPECT_FALSE(chat->isVisible());
    EXPECT_EQ(moods, (QList<PetMood>{PetMood::sleeping, PetMood::listening, PetMood::sleeping}));
}

// One saved memory and one conversation turn give the first dialog something to count and the
// forget step something to clear.
TEST_F(ChatFixture, MemoryDialogCountsAndForgetsInTwoSteps) {
    await(engine->memory().add(MemoryRecord::Kind::semantic, QStringLiteral("The user likes tea."), 0.8, std::nullopt));
    engine->conversation().addTurn(QStringLiteral("hi"), QStringLiteral("hello"));

    // The answers of three dialogs, in order (the last one repeats).
    for (int answer : {1001, 1000, 1001, 1001, 1000}) alerts.answer(answer);
    // Forget Everything, then Cancel.
    await(chat->showMemory());
    ASSERT_EQ(alerts.requests().size(), 2);
    EXPECT_EQ(alerts.requests()[0].title, QStringLiteral("Dodav remembers 1 item"));
    EXPECT_EQ(alerts.requests()[0].buttons, (QStringList{QStringLiteral("Done"), QStringLiteral("Forget Everything"),
                                                         QStringLiteral("Show Memories…")}));
    EXPECT_EQ(alerts.requests()[1].title, QStringLiteral("Forget every saved memory?"));
    EXPECT_EQ(alerts.requests()[1].style, AlertRequest::Style::warning);
    EXPECT_EQ(await(engine->memory().count()), 1);

    // Forget Everything, confirmed.
    await(chat->showMemory());
    EXPECT_EQ(await(engine->memory().count()), 0);
    EXPECT_TRUE(engine->conversation().messages().isEmpty());
    EXPECT_EQ(engine->conversation().turns(), 0);
    // The old conversation leaves the screen too.
    EXPECT_EQ(transcript(),
              QStringLiteral("Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.\n"));

    // The last queued answer closes the first dialog, so there are five dialogs in all and the
    // count shows as zero items.
    await(chat->showMemory());
    EXPECT_EQ(alerts.requests().size(), 5);
    EXPECT_EQ(alerts.requests().last().title, QStringLiteral("Dodav remembers 0 items"));
}

// The confirmation names the unreadable copies kept beside the memory file when there are any,
// and forgetting deletes them.
TEST_F(ChatFixture, ForgetEverythingAlsoDeletesUnreadableCopies) {
    // Named as the memory store names a copy it sets aside. The suffix is made from the fixture
    // clock's start time, and the file is created only after the first pass.
    const QString copy = engine->memory().filePath() + QStringLiteral(".unreadable-20261212T210000Z");
    // With no copy on disk, the confirmation text leaves out any mention of copies.
    for (int answer : {1001, 1000}) alerts.answer(answer);
    await(chat->showMemory());
    ASSERT_EQ(alerts.requests().size(), 2);
    EXPECT_EQ(alerts.requests()[1].information,
              QStringLiteral("This cannot be undone. Conversation memory and compressed summaries will be deleted."));

    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Deliberately cut-off JSON, standing for a memory file that could not be read.
    file.write("[{\"text\":\"The user likes tea.\"");
    file.close();
    // A fresh presenter resets both the answer queue and the recorded requests, so the next checks
    // count from zero.
    alerts = ScriptedAlertPresenter();
    // Only the first answer is queued. The confirmation's text is checked from the recorded
    // request, and no assertion here depends on what that second dialog returns.
    alerts.answer(1001);
    await(chat->showMemory());
    ASSERT_EQ(alerts.requests().size(), 2);
    EXPECT_EQ(alerts.requests()[1].information,
              QStringLiteral("This cannot be undone. Conversation memory, compressed summaries and the unreadable "
                             "copies of the memory file set aside next to it will be deleted."));
    // Deletion may run on the store's background work, so it is flushed before the file's absence
    // is checked.
    await(engine->memory().flush());
    EXPECT_FALSE(QFile::exists(copy));
}

// A dismissed dialog acts like cancel at either step, so three dialogs go by and the one saved
// memory survives.
TEST_F(ChatFixture, DismissingTheMemoryDialogsForgetsNothing) {
    await(engine->memory().add(MemoryRecord::Kind::semantic, QStringLiteral("The user likes tea."), 0.8, std::nullopt));
    // Escape on the first dialog; then Forget Everything and Escape on the confirmation.
    for (int answer : {ScriptedAlertPresenter::dismiss, 1001, ScriptedAlertPresenter::dismiss}) alerts.answer(answer);
    await(chat->showMemory());
    await(chat->showMemory());
    EXPECT_EQ(alerts.requests().size(), 3);
    EXPECT_EQ(await(engine->memory().count()), 1);
}

// The turn is left thinking so the transcript holds both the greeting and a thinking line, each
// with its own colour role. After a dark palette both must show the near-white primary colour at
// 84% alpha.
TEST_F(ChatFixture, LightDarkSwitchRecoloursTheWholeTranscript) {
    replyWith(QStringLiteral("ok"), 400ms);
    openWindow();
    type(QStringLiteral("hello")); // leaves a thinking line in its own colour
    QPalette dark = chat->window()->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    chat->window()->setPalette(dark);
    const QColor primary = QColor::fromRgbF(0.96f, 0.96f, 0.96f, 0.84f);
    QTextCursor cursor(chat->view()->transcript()->document());
    // Position 1 is inside the greeting. The second position is one character into the thinking
    // phrase.
    for (int position : {1, int(transcript().indexOf(QStringLiteral("batting"))) + 1}) {
        cursor.setPosition(position);
        EXPECT_EQ(cursor.charFormat().foreground().color(), primary) << position;
    }
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
}

// The controller only raises a signal here. Opening settings is left to whoever owns it.
TEST_F(ChatFixture, SettingsButtonAsksTheOwner) {
    int requested = 0;
    QObject::connect(chat.get(), &ChatPanelController::settingsRequested, [&] { ++requested; });
    chat->view()->settingsButton()->click();
    EXPECT_EQ(requested, 1);
}

// A reply made only of a stage direction and a mark shows as an empty assistant line, yet still
// runs through talking to purring.
TEST_F(ChatFixture, AReplyThatRendersEmptyLeavesAnEmptyLine) {
    replyWith(QStringLiteral("*purrs* ✨"));
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nYou: hello\n\nDodav: \n")));
    EXPECT_EQ(moods, (QList<PetMood>{PetMood::thinking, PetMood::talking, PetMood::purring}));
}

// The greeting uses the transcript widget's own font, while sent and received lines use the
// message base font. The first assertion makes sure the two sizes differ, so the checks below can
// tell them apart.
TEST_F(ChatFixture, TheGreetingHasTheTranscriptFontAndMessagesTheirs) {
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    QTextBrowser *view = chat->view()->transcript();
    const double transcriptPoints = view->font().pointSizeF();
    const double messagePoints = ChatPresentation::font(ChatStyledText::Font::base).pointSizeF();
    ASSERT_NE(transcriptPoints, messagePoints); // 14.5 and 14
    QTextCursor cursor(view->document());
    // Checks both the first character and the last one of the greeting's trimmed text.
    for (const int at : {1, int(ChatPanelLogic::greeting().trimmed().size())}) {
        cursor.setPosition(at);
        EXPECT_EQ(cursor.charFormat().font().pointSizeF(), transcriptPoints) << at;
        EXPECT_EQ(cursor.charFormat().foreground().color(), chat->view()->presentation()->primaryTextColor());
    }
    for (const QString &message : {QStringLiteral("You: hello"), QStringLiteral("Dodav: 0123")}) {
        cursor.setPosition(int(transcript().lastIndexOf(message)) + 2);
        EXPECT_EQ(cursor.charFormat().font().pointSizeF(), messagePoints) << message.toStdString();
    }
}

// The pieces arrive 300 ms apart in real time while typing moves only on the manual clock. This
// shows that typing never runs ahead of what has arrived and never falls far behind it.
TEST_F(ChatFixture, StreamedTextIsTypedAsItArrivesAndNeverAhead) {
    streamWith({QStringLiteral("Hel"), QStringLiteral("lo wor"), QStringLiteral("ld")}, 300ms);
    openWindow();
    type(QStringLiteral("hi"));
    // The thinking line gives way at the first text, typed the moment it arrives.
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("\nYou: hi\n\nDodav: Hel")); }));
    EXPECT_EQ(moods, (QList<PetMood>{PetMood::thinking, PetMood::talking}));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Thinking…"));
    // Three ticks while the second piece is still on its way show that typing waits and does not
    // pad the line.
    for (int tick = 0; tick < 3; ++tick) {
        clock.advance(22ms);
        EXPECT_TRUE(endsWith(QStringLiteral("Dodav: Hel"))); // nothing more has come
    }
    // When "lo wor" arrives, one tick's worth is typed at once: "Hel" plus three characters gives
    // "Hello ". The next three need a full 22 ms, so 21 ms shows no change and one more
    // millisecond shows "wor".
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: Hello ")); }));
    clock.advance(21ms);
    EXPECT_TRUE(endsWith(QStringLiteral("Dodav: Hello "))); // three characters a tick, no faster
    clock.advance(1ms);
    EXPECT_TRUE(endsWith(QStringLiteral("Dodav: Hello wor")));
    clock.advance(22ms);
    // A turn that is streaming can still be stopped.
    EXPECT_TRUE(chat->canStop());
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: Hello world")); }));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: hi\n\nDodav: Hello world\n")));
    EXPECT_EQ(moods.last(), PetMood::purring);
    // The conversation keeps the question and the whole reply once, and not one message for each
    // streamed piece.
    ASSERT_EQ(engine->conversation().messages().size(), 2);
    EXPECT_EQ(engine->conversation().messages().last().content, QStringLiteral("Hello world"));
}

TEST_F(ChatFixture, StopKeepsWhatWasTypedAndNothingOfTheTurn) {
    // The 20 s gap means the second piece never arrives during the test, so the turn is still
    // running when it is stopped.
    streamWith({QStringLiteral("Purr"), QStringLiteral("haps")}, 20s);
    openWindow();
    type(QStringLiteral("tell me a story"));
    // Four characters are typed at three a tick: "Pur" when the piece arrives and "Purr" one tick
    // later.
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: Pur")); }));
    clock.advance(22ms);
    ASSERT_TRUE(endsWith(QStringLiteral("Dodav: Purr")));
    ASSERT_TRUE(chat->view()->sendButton()->isStopMode());
    ASSERT_TRUE(chat->view()->sendButton()->isEnabled());

    // In stop mode the send button stops the turn. The partial text stays on screen, marked as
    // stopped, and the input and mood go back to listening at once.
    chat->view()->sendButton()->click();
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: tell me a story\n\nDodav: Purr — stopped\n")));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Stopped"));
    EXPECT_TRUE(chat->view()->input()->isEnabled());
    EXPECT_FALSE(chat->view()->sendButton()->isStopMode());
    EXPECT_FALSE(chat->isTurnRunning());
    EXPECT_EQ(moods.last(), PetMood::listening);
    // Lets any late work from the stopped turn run before checking that it stored no messages.
    runEventsFor(50);
    EXPECT_TRUE(engine->conversation().messages().isEmpty());

    // The next message works, and only it is remembered.
    replyWith(QStringLiteral("Once upon a nap."));
    type(QStringLiteral("a short one"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("Purr — stopped\n\nYou: a short one\n\nDodav: Once upon a nap.\n")));
    ASSERT_EQ(engine->conversation().messages().size(), 2);
    EXPECT_EQ(engine->conversation().messages().first().content, QStringLiteral("a short one"));
    // Memory extraction runs in the background after a turn. Once it finishes, one record exists,
    // and it came from the second turn, not from the stopped story.
    await(engine->memoryWorkFinished());
    const QList<MemoryRecord> records = await(engine->memory().records());
    ASSERT_EQ(records.size(), 1);
    EXPECT_FALSE(records.first().text.contains(QStringLiteral("story")));
}

// A hanging reply keeps the turn waiting with no text. The first Escape stops the turn and removes
// the thinking line, and only a second Escape closes the window.
TEST_F(ChatFixture, EscapeStopsTheTurnBeforeItClosesTheChat) {
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        LoopbackServer::Reply reply;
        reply.hang = true;
        return reply;
    });
    openWindow();
    type(QStringLiteral("hello?"));
    runEventsFor(50);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chat->view()->input(), &escape);
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: hello?\n\nDodav: — stopped\n")));
    EXPECT_FALSE(transcript().contains(QStringLiteral("batting ideas")));
    EXPECT_TRUE(chat->isVisible());
    QApplication::sendEvent(chat->view()->input(), &escape);
    EXPECT_FALSE(chat->isVisible());
}

// The done line is left off and the connection drops, so the client sees a body that ends early.
// The reply's partial text is dropped, and the turn fails with exactly one notice.
TEST_F(ChatFixture, AStreamCutMidwayFailsTheTurnAsBefore) {
    streamWith({QStringLiteral("Half a rep")}, 50ms, true);
    openWindow();
    type(QStringLiteral("hi"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    // Lost connection or a body that ends early, the turn fails with that one error alone.
    EXPECT_EQ(
        transcript().section(QStringLiteral("\nYou: hi\n"), -1),
        QStringLiteral("\n⚠ Ollama returned an invalid response: The reply ended before it was complete. Try Again\n"));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Connected · server error"));
    // After a failure the user's question stays in the conversation but no half reply is added,
    // and no memory is written from the turn.
    ASSERT_EQ(engine->conversation().messages().size(), 1); // the question stays, as after any failure; no half reply
    EXPECT_EQ(engine->conversation().messages().first().role, QStringLiteral("user"));
    await(engine->memoryWorkFinished());
    EXPECT_EQ(await(engine->memory().count()), 0);
}

TEST_F(ChatFixture, TextThatCameWithAToolCallGivesWayToTheThinkingLine) {
    // The first response streams some text, then a tool call that changes the pet's look, then
    // done. The engine runs the tool and asks again, getting the second scripted response.
    const QByteArray asking =
        R"({"message":{"role":"assistant","content":"Let me look"},"done":false})"
        "\n"
        R"({"message":{"role":"assistant","content":"","tool_calls":[{"function":{"name":"set_pet_appearance","arguments":{"color":"mint"}}}]},"done":false})"
        "\n"
        R"({"message":{"role":"assistant","content":""},"done":true})"
        "\n";
    // Scripted responses are served in request order, one for each chat request.
    server.script("/api/chat",
                  {LoopbackServer::streamed({asking}, "application/x-ndjson", 0ms),
                   LoopbackServer::streamed({R"({"message":{"role":"assistant","content":"All set"},"done":true})"
                                             "\n"},
                                            "application/x-ndjson", 300ms)});
    openWindow();
    type(QStringLiteral("go mint"));
    // The text streamed alongside the tool call is withdrawn, and the thinking line shows the
    // tool's activity instead. Real time is used here because the tool round trip happens without
    // clock ticks.
    ASSERT_TRUE(spinUntil([&] { return transcript().contains(QStringLiteral("changing her look")); }, 2000))
        << transcript().toStdString();
    EXPECT_FALSE(transcript().contains(QStringLiteral("Let me"))) << transcript().toStdString();
    EXPECT_EQ(moods.last(), PetMood::thinking);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: go mint\n\nDodav: All set\n"))) << transcript().toStdString();
}

// Streamed pieces that open with a stage direction, a lone mark, a heading or half a link: at
// every change of the transcript the reply shows nothing its final text lacks, and the pet
// talks only once body text shows.
TEST_F(ChatFixture, AStreamedReplyShowsNothingItWillTakeBack) {
    // Each case pairs the streamed pieces with the line that should finally show. A stage
    // direction, lone bold marks, a heading mark, an unfinished link and list or quote markers
    // must never show partly and then vanish.
    const struct {
        QStringList pieces;
        QString shown;
    } cases[] = {
        {{QStringLiteral("*"), QStringLiteral("pur"), QStringLiteral("rs*"), QStringLiteral(" Hello")},
         QStringLiteral("Hello")},
        {{QStringLiteral("*purrs* ✨"), QStringLiteral("\n"), QStringLiteral("Hi **the"), QStringLiteral("re**")},
         QStringLiteral("Hi there")},
        {{QStringLiteral("**"), QStringLiteral("Bo"), QStringLiteral("ld*"), QStringLiteral("* move")},
         QStringLiteral("Bold move")},
        {{QStringLiteral("#"), QStringLiteral(" Ti"), QStringLiteral("tle\nSee [the"), QStringLiteral(" docs](htt"),
          QStringLiteral("ps://x.org) now")},
         QStringLiteral("\nTitle\nSee the docs now")}, // a heading starts on a line of its own
        {{QStringLiteral("-"), QStringLiteral(" one\n"), QStringLiteral(">"), QStringLiteral(" two")},
         QStringLiteral("• one\n› two")},
    };
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        streamWith(c.pieces, 40ms);
        // Where the transcript ends before this case's turn. Only text after it is searched, so
        // earlier cases' replies are ignored.
        const qsizetype from = transcript().size();
        // The reply's line as it shows now (empty before it starts).
        const auto shownNow = [&] {
            const QString tail = transcript().mid(from);
            const qsizetype line = tail.indexOf(QStringLiteral("\nDodav: "));
            // Eight is the length of the newline plus the assistant's prefix, so the text after
            // the prefix is returned.
            return line < 0 ? QString() : tail.mid(line + 8);
        };
        QStringList wrong;
        const auto check =
            QObject::connect(chat->view()->transcript()->document(), &QTextDocument::contentsChanged, [&] {
                const QString now = shownNow();
                if (!(c.shown + u'\n').startsWith(now)) wrong.append(now);
            });
        std::optional<QString> atTalking;
        // The shown text is read on the next event-loop pass after the first talking mood, once
        // the text that caused it has been rendered. It must not be empty, so the pet starts
        // talking only once body text shows.
        const auto talking = QObject::connect(chat.get(), &ChatPanelController::moodChanged, [&](PetMood mood) {
            // Read once the text that made the pet talk has been handled.
            if (mood == PetMood::talking && !atTalking)
                QTimer::singleShot(0, chat.get(), [&] { atTalking = shownNow(); });
        });
        type(QStringLiteral("hi"));
        ASSERT_TRUE(spinUntil([&] {
            clock.advance(22ms);
            return !chat->isTurnRunning();
        }));
        // Both connections capture locals of this loop pass by reference, so they are cut before
        // the next case.
        QObject::disconnect(check);
        QObject::disconnect(talking);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(endsWith(QStringLiteral("\nYou: hi\n\nDodav: ") + c.shown + u'\n')) << transcript().toStdString();
        ASSERT_TRUE(atTalking.has_value());
        EXPECT_FALSE(atTalking->isEmpty());
    }
}

namespace {
// Notes that take as long as the test wants: a note is written once `release` is called.
class WaitingNotes : public AppleNotesTool {
public:
    // Holds the coroutine's resume callback while create is suspended. It being set tells the test
    // that the tool call has started.
    std::function<void(bool)> release;
    // Suspends until the test calls release. It then reports success whatever value is passed.
    QCoro::Task<QString> create(QString, QString) override {
        co_await CallbackAwaitable<bool>([this](std::function<void(bool)> resume) { release = std::move(resume); });
        co_return QStringLiteral("Created note.");
    }
    QCoro::Task<QString> update(QString, QString, UpdateMode) override { co_return QStringLiteral("Updated note."); }
};

struct ChatWithWaitingNotes : ChatFixture {
    std::shared_ptr<WaitingNotes> waiting = std::make_shared<WaitingNotes>();
    // The waiting tool must be in place before the base SetUp builds the engine from notes.
    void SetUp() override {
        notes = waiting;
        ChatFixture::SetUp();
    }
};
} // namespace

// Stopped while a tool takes its time, a turn leaves nothing behind: no turn object, and none of
// its text in the next reply, even when its tool finishes while that reply streams.
TEST_F(ChatWithWaitingNotes, AStopDuringASlowToolLeavesNothingForTheNextTurn) {
    // The first response asks to create a note and carries text alongside the call. The second is
    // the next turn's streamed reply. The third would answer a follow-up from the stopped turn if
    // its tool result were ever sent on.
    const QByteArray asking =
        R"({"message":{"role":"assistant","content":"Saving it","tool_calls":[{"function":{"name":"create_apple_note","arguments":{"title":"Story","body":"Once"}}}]},"done":false})"
        "\n"
        R"({"message":{"role":"assistant","content":""},"done":true})"
        "\n";
    const auto line = [](const char *content, bool done) {
        return QByteArray(R"({"message":{"role":"assistant","content":")") + content + R"("},"done":)" +
               (done ? "true" : "false") + "}\n";
    };
    server.script("/api/chat", {LoopbackServer::streamed({asking}, "application/x-ndjson", 0ms),
                                LoopbackServer::streamed({line("Fresh", false), line(" answer", false), line("", true)},
                                                         "application/x-ndjson", 150ms),
                                LoopbackServer::json(chatReply(QStringLiteral("Late words from the note")))});
    openWindow();
    type(QStringLiteral("save a story"));
    // Waits until the tool is suspended inside create. The thinking line should by then mention
    // notes.
    ASSERT_TRUE(spinUntil([&] { return bool(waiting->release); }));
    EXPECT_TRUE(transcript().contains(QStringLiteral("notes"), Qt::CaseInsensitive)) << transcript().toStdString();
    chat->stop();
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: save a story\n\nDodav: — stopped\n"))) << transcript().toStdString();
    // The stopped turn's object is destroyed later rather than at once, so this waits until no
    // ChatTurn children remain.
    ASSERT_TRUE(spinUntil([&] { return chat->findChildren<ChatTurn *>().isEmpty(); }));

    type(QStringLiteral("something else"));
    // Exactly one turn object exists: the new one, with nothing left over from the stopped turn.
    ASSERT_EQ(chat->findChildren<ChatTurn *>().size(), 1);
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: Fre")); }));
    // Resuming the stopped turn's tool mid-stream must not let its text or any later reply reach
    // the transcript.
    waiting->release(true); // the stopped turn's tool finishes while the new reply streams
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("— stopped\n\nYou: something else\n\nDodav: Fresh answer\n")))
        << transcript().toStdString();
    EXPECT_FALSE(transcript().contains(QStringLiteral("Late words")));
    EXPECT_FALSE(transcript().contains(QStringLiteral("Saving it")));
    EXPECT_TRUE(spinUntil([&] { return chat->findChildren<ChatTurn *>().isEmpty(); }));
}

// say() sends as typing and Enter would; replyShown comes once the reply is typed whole.
TEST_F(ChatFixture, SayIsSentLikeTypedTextAndTheShownReplyIsReported) {
    // replyShown is raised only once the reply has been typed in full, and by then the input
    // already takes the next message.
    openWindow();
    QStringList shown;
    QObject::connect(chat.get(), &ChatPanelController::replyShown, [&](const QString &text) {
        shown.append(text);
        EXPECT_TRUE(chat->view()->input()->isEnabled()); // the next message may go at once
    });
    chat->say(QStringLiteral("  count for me "));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nYou: count for me\n\nDodav is batting ideas around\n")));
    // A second say while the turn runs is dropped, not queued. The request count later confirms
    // that.
    chat->say(QStringLiteral("second")); // ignored while the turn runs
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: 012")); }));
    EXPECT_TRUE(shown.isEmpty()); // not yet typed whole
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !shown.isEmpty();
    }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("0123456789")});
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: count for me\n\nDodav: 0123456789\n")));
    EXPECT_FALSE(transcript().contains(QStringLiteral("You: second")));
    EXPECT_EQ(server.requests("/api/chat").size(), 1u);

    // A failed turn reports its error line the same way.
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-error-404.json")), 404);
    });
    // For a failed turn replyShown carries the notice text, shown after the warning mark and
    // before the retry link.
    chat->say(QStringLiteral("again"));
    ASSERT_TRUE(spinUntil([&] { return shown.size() == 2; }));
    EXPECT_TRUE(endsWith(QStringLiteral("\n⚠ ") + shown.last() + QStringLiteral(" Try Again\n")))
        << transcript().toStdString();
}

// With no brain answering, the chat says what to do next: Ollama here (checked again on the
// button, and chosen once it answers) or a gateway key from the settings.
TEST_F(ChatFixture, WithNoBrainTheChatOffersOllamaOrAGatewayKey) {
    openWindow();
    BrainSetupPanel *setup = chat->view()->brainSetup();
    EXPECT_FALSE(setup->isVisible());
    ModelSettings chosen = models->settings().model();
    // Switching to the gateway with no key built in shows the setup panel. Pointing the local
    // address at port 1 on loopback makes sure nothing answers there.
    chosen.provider = ModelProviderKind::vercelGateway; // and this build has no key
    chosen.ollamaEndpoint = QStringLiteral("http://127.0.0.1:1");
    models->settings().setModel(chosen);
    ASSERT_TRUE(spinUntil([&] { return setup->isVisible(); }));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("This build has no Vercel AI Gateway key."));
    // Both setup buttons must be reachable by Tab.
    EXPECT_EQ(setup->ollamaButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(setup->gatewayKeyButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    // Sending with no usable brain fails at once with the missing-key notice. The status drops to
    // offline and the panel stays.
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    EXPECT_TRUE(endsWith(QStringLiteral("\n⚠ This build has no Vercel AI Gateway key. Try Again\n")));
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("Offline"));
    EXPECT_TRUE(setup->isVisible());

    int keyRequests = 0;
    QObject::connect(chat.get(), &ChatPanelController::gatewayKeyRequested, [&] { ++keyRequests; });
    setup->gatewayKeyButton()->click();
    EXPECT_EQ(keyRequests, 1);

    // Nothing answers at the Ollama address yet: the steps stay.
    setup->ollamaButton()->click();
    EXPECT_TRUE(setup->explanation()->text().contains(QStringLiteral("ollama pull qwen3:4b")));
    ASSERT_TRUE(spinUntil([&] { return setup->explanation()->text().contains(QStringLiteral("does not answer")); }));
    EXPECT_EQ(models->settings().model().provider, ModelProviderKind::vercelGateway);

    // Ollama answers now: it becomes the brain and the status says so.
    chosen.ollamaEndpoint = server.url().toString();
    models->settings().setModel(chosen);
    ASSERT_TRUE(spinUntil(
        [&] { return chat->view()->status()->text() == QStringLiteral("This build has no Vercel AI Gateway key."); }));
    // Once the local server answers, the click switches the provider to it, hides the panel and
    // reconnects.
    setup->ollamaButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !setup->isVisible(); }));
    EXPECT_EQ(models->settings().model().provider, ModelProviderKind::localOllama);
    EXPECT_EQ(chat->view()->status()->text(),
              QStringLiteral("Connected · llama3.2:latest · ") + AssistantEngine::versionLabel());
}

// A click on the chat while the reply is typed shows the rest at once.
TEST_F(ChatFixture, AClickShowsTheRestOfTheReplyAtOnce) {
    // A long reply needs many ticks, so a press on the transcript viewport mid-way must finish the
    // text at once. The turn still ends only on the next ticks.
    replyWith(QStringLiteral("A reply long enough to take a while to type out"));
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: A r")); }));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chat->view()->transcript()->viewport(), &press);
    EXPECT_TRUE(endsWith(QStringLiteral("Dodav: A reply long enough to take a while to type out")));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_TRUE(endsWith(QStringLiteral("Dodav: A reply long enough to take a while to type out\n")));
}

// Sending scrolls to the end; a selection neither grows over later messages nor outlives the
// open chat; a reply that ends while the chat is closed is reported unread until it opens.
TEST_F(ChatFixture, TheTranscriptFollowsSendingAndForgetsSelectionsAndUnreadReplies) {
    openWindow();
    QTextBrowser *browser = chat->view()->transcript();
    // Sixty extra lines make the transcript scroll. It is then scrolled to the top, so sending
    // must move it back to the bottom.
    for (int i = 0; i < 60; ++i) chat->view()->presentation()->append(QStringLiteral("line\n"));
    browser->verticalScrollBar()->setValue(0);
    ASSERT_GT(browser->verticalScrollBar()->maximum(), 0);

    // A selection over the whole document ends at the current end. After sending, it must not
    // stretch over the new lines.
    QTextCursor all(browser->document());
    all.select(QTextCursor::Document);
    browser->setTextCursor(all);
    const int end = all.selectionEnd();
    QList<bool> unread;
    QObject::connect(chat.get(), &ChatPanelController::unreadReplyChanged, [&](bool on) { unread.append(on); });
    type(QStringLiteral("hello"));
    EXPECT_EQ(browser->verticalScrollBar()->value(), browser->verticalScrollBar()->maximum());
    EXPECT_LE(browser->textCursor().selectionEnd(), end);

    // Closing clears the selection. A reply that finishes while closed raises one unread signal,
    // and reopening clears it.
    chat->closeBubble();
    EXPECT_FALSE(browser->textCursor().hasSelection());
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(22ms);
        return !chat->isTurnRunning();
    }));
    EXPECT_EQ(unread, QList<bool>{true});
    chat->toggle(QRect(300, 400, 124, 124));
    EXPECT_EQ(unread, (QList<bool>{true, false}));
}

// What a screen reader is told while a reply is typed: nothing of its words until it is
// complete, then the whole line once. Read from the accessibility tree at every tick (Qt sends
// no events on the offscreen platform, where no screen reader is attached).
TEST_F(ChatFixture, ACompletedReplyIsToldToAScreenReaderOnce) {
    // The live status is exposed as a status bar. Its accessible name is sampled before and after
    // every tick.
    QAccessibleInterface *live = QAccessible::queryAccessibleInterface(chat->view()->liveStatus());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->role(), QAccessible::StatusBar);
    QStringList names;
    int sent = 0;
    QObject::connect(chat->view()->liveStatus(), &LiveStatus::announced, [&] { ++sent; });
    const auto look = [&] {
        const QString name = live->text(QAccessible::Name);
        // Only changes are recorded, so the list shows each distinct name once in order: empty
        // while typing, then the complete line.
        if (names.isEmpty() || names.last() != name) names.append(name);
    };
    openWindow();
    type(QStringLiteral("count for me"));
    ASSERT_TRUE(spinUntil([&] {
        look();
        clock.advance(22ms);
        look();
        return !chat->isTurnRunning();
    }));
    look();
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Dodav: 0123456789")}));
    // The announced signal fires once for the whole reply and not once for each tick.
    EXPECT_EQ(sent, 1);
}

// For a failed turn the announcement is the notice's own text, matching the line after the warning
// mark in the transcript.
TEST_F(ChatFixture, AFailedTurnIsAnnouncedAsItsNotice) {
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-error-404.json")), 404);
    });
    openWindow();
    type(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    const QString told = chat->view()->liveStatus()->lastAnnouncement();
    EXPECT_GT(told.size(), 10);
    EXPECT_TRUE(transcript().contains(QStringLiteral("⚠ ") + told)) << told.toStdString();
}

TEST_F(ChatFixture, WithReducedMotionTheReplyAppearsWholeWithoutTyping) {
    // With reduced motion the reply is shown whole without clock ticks, so the turn ends even
    // though the clock never moves.
    chat->setReducedMotion(true);
    openWindow();
    type(QStringLiteral("count for me"));
    // The clock never moves: nothing is typed a tick at a time.
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav: 0123456789\n")));
}

TEST_F(ChatFixture, WithReducedMotionAStreamedReplyAppearsOnlyWhole) {
    chat->setReducedMotion(true);
    // Pieces arrive 30 ms apart. Every loop pass checks that a partial line never shows, only the
    // complete one.
    streamWith({QStringLiteral("012 "), QStringLiteral("345 "), QStringLiteral("6789")}, 30ms);
    openWindow();
    type(QStringLiteral("count for me"));
    bool partial = false;
    ASSERT_TRUE(spinUntil([&] {
        const QString text = transcript();
        if (text.contains(QStringLiteral("Dodav: 012")) && !text.contains(QStringLiteral("Dodav: 012 345 6789")))
            partial = true;
        return !chat->isTurnRunning();
    }));
    EXPECT_FALSE(partial);
    EXPECT_TRUE(transcript().endsWith(QStringLiteral("\nDodav: 012 345 6789\n")));
}

namespace {
// A language whose chat texts are the English with a mark before them: longer, so a rewrite
// moves everything after it.
class MarkedLanguage : public QTranslator {
public:
    // Texts in the two chat contexts come back with a mark in front. Any other context returns an
    // empty string, which leaves those texts as they are.
    QString translate(const char *context, const char *source, const char *, int) const override {
        const QByteArrayView scope(context);
        if (scope != "ChatPanelLogic" && scope != "ChatPanelController") return {};
        return QStringLiteral("≈ ") + QString::fromUtf8(source);
    }
    // A translator with nothing loaded reports itself empty. This one computes its texts, so it
    // reports content.
    bool isEmpty() const override { return false; }
};
} // namespace

TEST_F(ChatFixture, ALanguageChangeDuringAReplyRewritesTheChatsOwnLinesOnlyOnceItIsWhole) {
    // The 20 s gap keeps the reply half typed while the language changes.
    streamWith({QStringLiteral("Purr"), QStringLiteral("haps")}, 20s);
    openWindow();
    type(QStringLiteral("tell me a story"));
    ASSERT_TRUE(spinUntil([&] { return endsWith(QStringLiteral("Dodav: Pur")); }));

    MarkedLanguage marked;
    QCoreApplication::installTranslator(&marked);
    // The status line follows; the greeting waits, as the reply is still being typed.
    ASSERT_TRUE(spinUntil([&] { return chat->view()->status()->text() == QStringLiteral("≈ Thinking…"); }));
    EXPECT_TRUE(transcript().startsWith(QStringLiteral("Dodav: Hi!")));
    clock.advance(22ms);
    ASSERT_TRUE(endsWith(QStringLiteral("\nYou: tell me a story\n\nDodav: Purr")));

    // Stopping makes the reply whole. The chat's own lines are rewritten then: the greeting gets
    // the mark, and the stopped suffix is added in the new language.
    chat->view()->sendButton()->click();
    EXPECT_TRUE(transcript().startsWith(QStringLiteral("≈ Dodav: Hi!"))) << transcript().left(20).toStdString();
    EXPECT_TRUE(endsWith(QStringLiteral("\nYou: tell me a story\n\nDodav: Purr ≈ — stopped\n")))
        << transcript().right(60).toStdString();
    EXPECT_EQ(chat->view()->status()->text(), QStringLiteral("≈ Stopped"));

    // Removing the translator rewrites the same lines back to the original text, including the
    // stopped suffix.
    QCoreApplication::removeTranslator(&marked);
    ASSERT_TRUE(spinUntil([&] { return chat->view()->status()->text() == QStringLiteral("Stopped"); }));
    EXPECT_TRUE(transcript().startsWith(QStringLiteral("Dodav: Hi!")));
    EXPECT_TRUE(endsWith(QStringLiteral("\nDodav: Purr — stopped\n")));
}
