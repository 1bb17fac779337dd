// A first launch (no saved model choice, no gateway key) through the app's own wiring: the chat
// says which brain it chose, or what to do when none can answer.
#include "app/AppDelegate.h"
#include "chat/ChatPanelController.h"
#include "chat/ChatPanelView.h"
#include "config/AppSettings.h"
#include "platform/BundleInfo.h"
#include "platform/UserDefaults.h"
#include "support/Await.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// Each row is a separate first launch. When Ollama answers, the local brain is chosen and saved.
// When it does not, the gateway stays the provider with a hint and no model is saved.
TEST(FirstLaunch, TheChatSaysWhichBrainItChoseOrWhatToDo) {
    struct Row {
        bool ollamaRuns;
        QString status;
        ModelProviderKind provider;
    };
    const std::vector<Row> rows = {
        {true, QStringLiteral("Local Ollama (no gateway key) · llama3.2:latest · v1.4"),
         ModelProviderKind::localOllama},
        {false, QStringLiteral("Install and start Ollama, or add your gateway key in Settings."),
         ModelProviderKind::vercelGateway},
    };
    for (const Row &row : rows) {
        QTemporaryDir dir;
        // A new defaults file for each row, so the first row's saved choice cannot reach the
        // second.
        UserDefaults::setStandard(
            std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
        // The bundle's version 1.4 is what the status line shows as v1.4.
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(
            QHash<QString, QString>{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")}}));
        {
            // The server is held in an optional so it lives until the end of this block,
            // outlasting the delegate that talks to it.
            std::optional<LoopbackServer> ollama;
            // The temporary server is destroyed at the end of this statement, so its port is used
            // as an endpoint with no server behind it.
            QString endpoint = QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer().port()); // nothing there
            if (row.ollamaRuns) {
                ollama.emplace();
                ollama->route("/api/tags", [](const LoopbackServer::Request &) {
                    return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
                });
                endpoint = ollama->url().toString();
            }
            AppDelegate delegate;
            delegate.setFirstRunOllamaEndpoint(endpoint);
            delegate.applicationDidFinishLaunching();
            QLabel *status = delegate.chatController()->view()->status();
            EXPECT_TRUE(spinUntil([&] { return status->text() == row.status; })) << status->text().toStdString();
            EXPECT_EQ(delegate.settings().model().provider, row.provider);
            EXPECT_EQ(delegate.settings().hasSavedModel(), row.ollamaRuns);
        }
        // Reset only after the delegate's block has ended, so nothing still uses these globals.
        UserDefaults::setStandard(nullptr);
        BundleInfo::setMain(nullptr);
    }
}
