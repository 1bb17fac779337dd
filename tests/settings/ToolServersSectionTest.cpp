// The settings window's tool-server rows, on real widgets.

#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "settings/ToolServersSection.h"
#include "support/Await.h"
#include "toolservers/ToolServerManager.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ToolServersSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings->setToolServerChoices({});
        ToolServerManager::Dependencies deps;
        deps.settings = settings;
        deps.registry = &registry;
        deps.configPath = dir.filePath(QStringLiteral("mcp.json"));
        manager = std::make_unique<ToolServerManager>(deps);
    }
    void write(const QByteArray &text) {
        QFile file(manager->configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    template <typename W> W *child(const QString &name) { return section->findChild<W *>(name); }

    QTemporaryDir dir;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    ToolRegistry registry{ToolRegistry::standardTools()};
    std::unique_ptr<ToolServerManager> manager;
    std::unique_ptr<ToolServersSection> section;
};

TEST_F(ToolServersSectionTest, ShowsEachServersStateAndTheFilesFaults) {
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"},
                             "resting": {"command": "true", "enabled": false},
                             "plain": {"url": "http://tools.example.com/mcp"}}})");
    section = std::make_unique<ToolServersSection>(manager.get());
    manager->reload();
    ASSERT_TRUE(spinUntil([&] {
        auto *state = child<QLabel>(QStringLiteral("toolServerState:missing"));
        return state && state->text().startsWith(QStringLiteral("Failed: /nonexistent/tool-server could not be started"));
    }));
    EXPECT_EQ(child<QLabel>(QStringLiteral("toolServerState:resting"))->text(), QStringLiteral("Off"));
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("toolServer:resting"))->isEnabled());
    EXPECT_TRUE(child<QLabel>(QStringLiteral("toolServersFileError"))->text().contains(QStringLiteral("plain: only https")));

    // A malformed file is reported; the servers stay listed.
    write("{\"mcpServers\": ");
    child<QPushButton>(QStringLiteral("reloadToolServers"))->click();
    ASSERT_TRUE(spinUntil([&] { return child<QLabel>(QStringLiteral("toolServersFileError"))->text().contains(QStringLiteral("not valid JSON")); }));
    EXPECT_NE(child<QCheckBox>(QStringLiteral("toolServer:missing")), nullptr);
}

TEST_F(ToolServersSectionTest, TheSwitchTurnsAServerOffAndAlwaysAllowCanBeWithdrawn) {
    write(R"({"mcpServers": {"missing": {"command": "/nonexistent/tool-server"}}})");
    ToolServerChoices choices;
    choices.alwaysAllowed.insert(QStringLiteral("missing"));
    settings->setToolServerChoices(choices.encode());
    section = std::make_unique<ToolServersSection>(manager.get());
    manager->reload();
    ASSERT_TRUE(spinUntil([&] { return child<QCheckBox>(QStringLiteral("toolServer:missing")) != nullptr; }));
    child<QCheckBox>(QStringLiteral("toolServer:missing"))->click();
    EXPECT_TRUE(manager->choices().serversOff.contains(QStringLiteral("missing")));
    ASSERT_TRUE(spinUntil([&] {
        auto *state = child<QLabel>(QStringLiteral("toolServerState:missing"));
        return state && state->text() == QStringLiteral("Off");
    }));
    child<QPushButton>(QStringLiteral("withdrawAlwaysAllow:missing"))->click();
    EXPECT_FALSE(manager->choices().alwaysAllowed.contains(QStringLiteral("missing")));
    EXPECT_TRUE(spinUntil([&] { return child<QPushButton>(QStringLiteral("withdrawAlwaysAllow:missing")) == nullptr; }));
}

} // namespace
