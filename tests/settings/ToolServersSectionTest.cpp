// The settings window's tool-server rows, on real widgets.

#include "settings/ToolServersSection.h"
#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "support/Await.h"
#include "support/MarkingTranslator.h"
#include "toolservers/ToolServerManager.h"

#include "widgets/MessageBoxAlertPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh config path in a temporary directory and a manager over shared settings
// and the standard tools. Each test writes the file and builds the section itself, before the
// first reload, so the section sees that reload.
class ToolServersSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Stored choices are reset to empty, so no server starts switched off or always allowed
        // unless a test sets that itself.
        settings->setToolServerChoices({});
        ToolServerManager::Dependencies deps;
        deps.settings = settings;
        deps.registry = &registry;
        deps.configPath = dir.filePath(QStringLiteral("mcp.json"));
        manager = std::make_unique<ToolServerManager>(deps);
    }
    // Truncate matters when a shorter text follows a longer one, as the malformed file below does;
    // the file is closed when it goes out of scope.
    void write(const QByteArray &text) {
        QFile file(manager->configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Widgets are looked up by object name, a prefix plus the server name such as
    // "toolServerState:missing". The result is null until the section has built that row, which is
    // why tests poll for it.
    template <typename W> W *child(const QString &name) { return section->findChild<W *>(name); }

    QTemporaryDir dir;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    ToolRegistry registry{ToolRegistry::standardTools()};
    std::unique_ptr<ToolServerManager> manager;
    std::unique_ptr<ToolServersSection> section;
};

// Three servers cover three outcomes: a command that cannot start ends in Failed, a disabled
// server shows Off with its switch greyed, and a plain http URL is rejected by the file check and
// shown as a file warning.
TEST_F(ToolServersSectionTest, ShowsEachServersStateAndTheFilesFaults) {
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"},
                             "resting": {"command": "true", "enabled": false},
                             "plain": {"url": "http://tools.example.com/mcp"}}})");
    section = std::make_unique<ToolServersSection>(manager.get());
    manager->reload();
    // The failed start is reported asynchronously, so the event loop runs until the label exists
    // and shows it, up to spinUntil's ten-second default.
    ASSERT_TRUE(spinUntil([&] {
        auto *state = child<QLabel>(QStringLiteral("toolServerState:missing"));
        return state && state->text().startsWith(QStringLiteral("Failed: /nonexistent/tool-server could not be started"));
    }));
    EXPECT_EQ(child<QLabel>(QStringLiteral("toolServerState:resting"))->text(), QStringLiteral("Off"));
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("toolServer:resting"))->isEnabled());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("toolServersFileError"))->text().contains(QStringLiteral("plain: only https")));

    // A malformed file is reported; the servers stay listed.
    write("{\"mcpServers\": ");
    // The Reload button makes the manager reread the file; the parse error arrives later, and the
    // switch for "missing" is still there afterwards.
    child<QPushButton>(QStringLiteral("reloadToolServers"))->click();
    ASSERT_TRUE(spinUntil([&] { return child<QLabel>(QStringLiteral("toolServersFileError"))->text().contains(QStringLiteral("not valid JSON")); }));
    EXPECT_NE(child<QCheckBox>(QStringLiteral("toolServer:missing")), nullptr);
}

// The manager keeps its failure and warning texts in English; the section translates them only for
// display, so the labels change language while failure() stays the same.
TEST_F(ToolServersSectionTest, FaultsShowInTheLanguageOfTheMomentWhileTheServersKeepTheirEnglish) {
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"},
                             "plain": {"url": "http://tools.example.com/mcp"}}})");
    section = std::make_unique<ToolServersSection>(manager.get());
    manager->reload();
    const auto state = [&] {
        auto *label = child<QLabel>(QStringLiteral("toolServerState:missing"));
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return state().startsWith(QStringLiteral("Failed: ")); }));
    const QString failure = manager->server(QStringLiteral("missing"))->failure();
    ASSERT_TRUE(failure.startsWith(QStringLiteral("/nonexistent/tool-server could not be started: ")));
    EXPECT_EQ(state(), QStringLiteral("Failed: ") + failure);
    const QString warning = manager->configWarnings().value(0);
    ASSERT_TRUE(warning.startsWith(QStringLiteral("plain: only https")));
    QLabel *fileError = child<QLabel>(QStringLiteral("toolServersFileError"));
    EXPECT_EQ(fileError->text(), warning);

    {
        // While this translator lives, strings from the three listed contexts come back marked.
        // The labels change without a reload, so the section redisplays on a language change.
        const MarkingTranslator marking(
            {QStringLiteral("ToolServersSection"), QStringLiteral("ServerWords"), QStringLiteral("ToolServerConfig")});
        // The marking is nested: the failure text is marked on its own, and the whole "Failed: "
        // line is marked again around it.
        const QString shown =
            MarkingTranslator::marked(QStringLiteral("Failed: ") + MarkingTranslator::marked(failure));
        ASSERT_TRUE(spinUntil([&] { return state() == shown; }));
        EXPECT_EQ(fileError->text(), MarkingTranslator::marked(warning));
        EXPECT_EQ(section->findChild<QPushButton *>(QStringLiteral("reloadToolServers"))->text(),
                  MarkingTranslator::marked(QStringLiteral("Reload")));
        EXPECT_EQ(manager->server(QStringLiteral("missing"))->failure(), failure);
    }
    // When the translator is destroyed at the closing brace, the labels go back to the plain
    // English texts captured before.
    ASSERT_TRUE(spinUntil([&] { return state() == QStringLiteral("Failed: ") + failure; }));
    EXPECT_EQ(fileError->text(), warning);
}

// Always-allow is stored before the section is built, so the withdraw button for "missing" exists
// from the first reload.
TEST_F(ToolServersSectionTest, TheSwitchTurnsAServerOffAndAlwaysAllowCanBeWithdrawn) {
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"}}})");
    ToolServerChoices choices;
    choices.alwaysAllowed.insert(QStringLiteral("missing"));
    settings->setToolServerChoices(choices.encode());
    section = std::make_unique<ToolServersSection>(manager.get());
    manager->reload();
    ASSERT_TRUE(spinUntil([&] { return child<QCheckBox>(QStringLiteral("toolServer:missing")) != nullptr; }));
    // The click records "missing" in serversOff at once, but the state label changes only later,
    // so that part is polled.
    child<QCheckBox>(QStringLiteral("toolServer:missing"))->click();
    EXPECT_TRUE(manager->choices().serversOff.contains(QStringLiteral("missing")));
    ASSERT_TRUE(spinUntil([&] {
        auto *state = child<QLabel>(QStringLiteral("toolServerState:missing"));
        return state && state->text() == QStringLiteral("Off");
    }));
    // Withdrawing removes the name at once; the button disappears only when the rows are rebuilt,
    // so its absence is polled.
    child<QPushButton>(QStringLiteral("withdrawAlwaysAllow:missing"))->click();
    EXPECT_FALSE(manager->choices().alwaysAllowed.contains(QStringLiteral("missing")));
    EXPECT_TRUE(spinUntil([&] { return child<QPushButton>(QStringLiteral("withdrawAlwaysAllow:missing")) == nullptr; }));
}

// The question on a real message box: Escape refuses, only a click on an allow button allows.
TEST_F(ToolServersSectionTest, EscapeOnTheRealQuestionRefuses) {
    // This manager replaces the fixture's with one that asks through a real message box. It reuses
    // the fixture's config path, so it reads the file written here.
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"}}})");
    QWidget window;
    window.show();
    MessageBoxAlertPresenter presenter(&window);
    ToolServerManager::Dependencies deps;
    deps.settings = settings;
    deps.registry = &registry;
    deps.alerts = &presenter;
    deps.configPath = manager->configPath();
    manager = std::make_unique<ToolServerManager>(deps);
    manager->reload();

    // The question is modal and await blocks in a nested loop, so the answer comes from a
    // zero-interval timer that runs inside that loop. The timer finds the first visible box under
    // the window, stops and schedules its own deletion, then answers.
    const auto answerWith = [&](std::function<void(QMessageBox *)> answer) {
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, [&window, answer, poll] {
            for (auto *box : window.findChildren<QMessageBox *>()) {
                if (!box->isVisible()) continue;
                poll->stop();
                poll->deleteLater();
                answer(box);
                return;
            }
        });
        poll->start();
    };
    QString title;
    answerWith([&](QMessageBox *box) {
        title = box->text();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape is sent to the focused widget if there is one, as a real key press would be.
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &escape);
    });
    // Escape counts as a refusal, so run returns the refusal text without starting the server.
    EXPECT_EQ(await(manager->run(QStringLiteral("missing"), QStringLiteral("echo"), {}, {})),
              QStringLiteral("Tool error: the user did not allow missing to run echo."));
    EXPECT_EQ(title, QStringLiteral("Allow missing to run echo?"));

    // The first button is assumed to be Allow Once. Allowing lets the manager try to start the
    // server, so the result is a start failure for "missing", not the refusal.
    answerWith([](QMessageBox *box) { box->buttons().constFirst()->click(); }); // "Allow Once"
    const QString allowed = await(manager->run(QStringLiteral("missing"), QStringLiteral("echo"), {}, {}));
    EXPECT_TRUE(allowed.startsWith(QStringLiteral("Tool error: missing: "))) << allowed.toStdString();
}

} // namespace
