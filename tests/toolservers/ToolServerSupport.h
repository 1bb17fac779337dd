/*
 * A shared fixture for tool-server tests. Each test writes an mcpServers config into a temporary
 * folder, builds a ToolServerManager over it with the fixture's registry, manual clock, HTTP
 * client, settings and scripted alerts, then drives it through settled and run. Entries made by
 * fakeEntry point the scripted server's log into the same folder, so serverLog shows every line
 * the children received. writeConfig must come before makeManager, because makeManager reads the
 * file once through reload.
 */
#pragma once

// A tool-server manager over the scripted test server, in a temporary folder, with a manual
// clock for the call limit and scripted answers to the consent question.

#include "TestPaths.h"
#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "support/Await.h"
#include "toolservers/ToolServerManager.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString exchangeFixture(const char *name) {
    // The fixtures folder is fixed at build time by MIZZPET_FIXTURES_DIR.
    return QStringLiteral(MIZZPET_FIXTURES_DIR "/toolservers/") + QLatin1String(name);
}

class ToolServerTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Each test starts with no stored consent choices, whatever the settings store held
        // before.
        settings->setToolServerChoices({});
    }

    // A stdio entry that starts the scripted server on `exchange` with `flags`.
    QJsonObject fakeEntry(const QStringList &flags = {}, const char *exchange = "everything-stdio.jsonl",
                          QJsonObject env = {}) {
        QJsonArray args{exchangeFixture(exchange)};
        for (const QString &flag : flags) args.append(flag);
        // FAKE_LOG is always set last, replacing any value of the same name the caller passed in
        // env.
        env.insert(QStringLiteral("FAKE_LOG"), logPath());
        return {{QStringLiteral("command"), QStringLiteral(FAKE_TOOL_SERVER)},
                {QStringLiteral("args"), args},
                {QStringLiteral("env"), env}};
    }

    void writeConfig(const QJsonObject &servers) {
        writeConfigText(QJsonDocument(QJsonObject{{QStringLiteral("mcpServers"), servers}}).toJson());
    }
    void writeConfigText(const QByteArray &text) {
        QFile file(configPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    ToolServerManager &makeManager(ToolServerLimits limits = {}) {
        ToolServerManager::Dependencies deps;
        deps.settings = settings;
        deps.registry = &registry;
        deps.clock = &clock;
        deps.http = http;
        deps.alerts = &alerts;
        deps.configPath = configPath();
        deps.limits = limits;
        // The old manager and its children end before the new manager starts. reload then reads
        // the config file and starts its servers.
        manager.reset();
        manager = std::make_unique<ToolServerManager>(deps);
        manager->reload();
        return *manager;
    }

    // Waits until the server has left "starting".
    ToolServer &settled(const QString &name) {
        ToolServer *server = manager->server(name);
        EXPECT_NE(server, nullptr);
        // The wait ends once the server is ready or failed. A name missing from the config fails
        // the check instead of waiting.
        EXPECT_TRUE(spinUntil([&] { return server->state() != ToolServer::State::starting; }));
        return *server;
    }

    void allowAlways(const QString &server) {
        // Holds only this one server, so each call replaces any earlier allowance.
        ToolServerChoices choices;
        choices.alwaysAllowed.insert(server);
        settings->setToolServerChoices(choices.encode());
    }

    QString run(const QString &server, const QString &tool, const QJsonObject &arguments = {},
                CancellationToken stop = {}) {
        // Blocks, running the event loop, until the call's task finishes with the text the model
        // would read.
        return await(manager->run(server, tool, arguments, stop));
    }

    QString configPath() const { return dir.filePath(QStringLiteral("mcp.json")); }
    QString logPath() const { return dir.filePath(QStringLiteral("server.log")); }
    // Every line the scripted servers received.
    QByteArray serverLog() const {
        QFile file(logPath());
        // An empty log means no server has received anything yet.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Its own client: its connections close with the test.
    std::shared_ptr<HttpClient> http = std::make_shared<QtHttpClient>();
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    ToolRegistry registry{ToolRegistry::standardTools()};
    // The clock moves only when a test advances it, so time limits and restart windows depend on
    // advance, not on real time.
    ManualClock clock{QDateTime(QDate(2026, 3, 14), QTime(8, 5), QTimeZone::utc())};
    ScriptedAlertPresenter alerts;
    std::unique_ptr<ToolServerManager> manager;
};
