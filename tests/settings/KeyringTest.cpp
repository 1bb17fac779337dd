// The user's gateway key in a real Secret Service (gnome-keyring on a private session bus).
// Each step is one launch of the app's settings window, in a process of its own, so "after a
// restart" means a new process reading what the last one stored.
#include "assistant/AssistantEngine.h"
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "providers/ModelService.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowView.h"
#include "support/Await.h"
#include "support/FakeIntegrations.h"
#include "support/Fixtures.h"
#include "support/KeyringSession.h"
#include "support/LoopbackServer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A made-up key that the tests look for in the Authorization header and, to find none, in files
// under home.
const QString userKey = QStringLiteral("vck_keyring-test-7f3a9c0e51");
// Set only in child processes; its value picks which branch the disabled test runs.
const char *stepVariable = "MIZZPET_KEYRING_STEP";

// Runs one step in a child process of this test program; its output when it failed.
std::string runStep(const QString &step, const QString &bus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(stepVariable), step);
    // The bus variable is cleared and set again only when a bus is given, so the noKeyring child
    // never sees the private session bus.
    env.remove(QStringLiteral("MIZZPET_TEST_SESSION_BUS"));
    if (!bus.isEmpty()) env.insert(QStringLiteral("MIZZPET_TEST_SESSION_BUS"), bus);
    // With the desktop variable removed, the child uses the Secret Service whatever desktop runs
    // the tests.
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP")); // the Secret Service, whatever desktop runs the tests
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary again, filtered to the step test; the flag is needed because
    // gtest skips DISABLED_ tests otherwise.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=KeyringStep.DISABLED_InThisProcess")});
    // Each step gets 60 s; a stuck child is killed and whatever it printed is returned.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return "step timed out: " + child.readAll().toStdString();
    }
    const QByteArray out = child.readAll();
    // A step passes only with a normal exit, code 0, and gtest's one-passed line, so a child that
    // ran no test fails as well.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !out.contains("[  PASSED  ] 1 test"))
        return "step " + step.toStdString() + " failed:\n" + out.toStdString();
    // An empty string means success; callers compare against it.
    return {};
}

// Every file under `folder` that holds `text`.
QStringList filesContaining(const QString &folder, const QByteArray &text) {
    QStringList found;
    // Hidden files are included, so dot folders such as .config are searched too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) found.append(file.fileName());
    }
    return found;
}

} // namespace

TEST(Keyring, KeyIsStoredReadBackAfterARestartAndRemoved) {
#ifdef Q_OS_MACOS
    GTEST_SKIP() << "the Secret Service is the Linux desktop's keyring";
#endif
    KeyringSession session;
    ASSERT_TRUE(session.ready()) << "dbus-daemon and gnome-keyring-daemon are needed (scripts/bootstrap)";
    // Order matters: each step reads what the previous process left in the keyring.
    for (const char *step : {"store", "readBack", "remove", "readNothing"})
        EXPECT_EQ(runStep(QString::fromLatin1(step), session.address()), std::string()) << step;
}

TEST(Keyring, WithoutAKeyringTheKeyLastsForThisRun) {
    EXPECT_EQ(runStep(QStringLiteral("noKeyring"), QString()), std::string());
}

// One launch, run only as a step of the tests above.
TEST(KeyringStep, DISABLED_InThisProcess) {
    const QString step = qEnvironmentVariable(stepVariable);
    ASSERT_FALSE(step.isEmpty()) << "runs as a step of the keyring tests";

    LoopbackServer gateway;
    // Every chat request gets the same canned reply, so the connection check on save succeeds.
    gateway.route("/v1/chat/completions", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(fixture(QStringLiteral("wire/openai-chat-reply.json")));
    });
    auto store = std::make_shared<KeychainSecretStore>(QStringLiteral("MizzPet keyring test"));
    auto settings = std::make_shared<AppSettings>();
    auto credentials = std::make_shared<GatewayCredentials>(store, settings);
    AssistantEngine::Dependencies deps;
    deps.models = std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>(), nullptr, credentials);
    deps.calendar = std::make_shared<FakeCalendar>();
    deps.music = std::make_shared<FakeMusic>();
    deps.notes = std::make_shared<FakeNotes>();
    const SettingsWindowController::Services services{settings, deps.models, credentials, deps.calendar, deps.music};
    auto engine = std::make_shared<AssistantEngine>(std::move(deps));
    await(credentials->load()); // the app reads it at launch
    SettingsWindowController controller(services);
    SettingsWindowView &window = *controller.window();
    const auto source = [&] { return credentials->keySource(); };

    // store and noKeyring take one path; only the expected placeholder, key source and
    // authentication text differ.
    if (step == QLatin1String("store") || step == QLatin1String("noKeyring")) {
        const bool keyring = step == QLatin1String("store");
        EXPECT_EQ(source(), GatewayCredentials::KeySource::none);
        EXPECT_EQ(window.apiKey()->placeholderText(), keyring ? QStringLiteral("Paste your gateway key")
                                                              : QStringLiteral("No keyring: kept for this run only"));
        EXPECT_EQ(window.apiKey()->echoMode(), QLineEdit::Password);
        window.gatewayURL()->setText(gateway.url().toString() + QStringLiteral("/v1"));
        // The pasted key ends in a newline; the Authorization check below expects it trimmed away.
        window.apiKey()->setText(userKey + u'\n');
        window.saveButton()->click();
        // Waits for the save button to be enabled again before reading the outcome of the save.
        ASSERT_TRUE(spinUntil([&] { return window.saveButton()->isEnabled(); }));
        EXPECT_TRUE(window.status()->text().startsWith(QStringLiteral("Connected · ")))
            << window.status()->text().toStdString();
        EXPECT_EQ(window.apiKey()->text(), QString());
        // Exactly one request, carrying the new key as a bearer token.
        ASSERT_EQ(gateway.requests("/v1/chat/completions").size(), 1u);
        EXPECT_EQ(gateway.requests("/v1/chat/completions")[0].header("Authorization"),
                  "Bearer " + userKey.toStdString());
        EXPECT_EQ(source(), keyring ? GatewayCredentials::KeySource::keyring : GatewayCredentials::KeySource::thisRun);
        EXPECT_EQ(window.authentication()->text(),
                  keyring ? QStringLiteral("Your key, from the keyring")
                          : QStringLiteral("Your key, for this run only: no keyring is available"));
        // Nothing the app wrote holds the key: not the settings file, nor anything else at home.
        EXPECT_EQ(filesContaining(QDir::homePath(), userKey.toUtf8()), QStringList());
        // The settings file does exist, so the search above covered it.
        EXPECT_TRUE(QFile::exists(QDir::homePath() + QStringLiteral("/.config/MizzPet/MizzPet.conf")));
    } else if (step == QLatin1String("readBack")) {
        EXPECT_EQ(source(), GatewayCredentials::KeySource::keyring);
        EXPECT_EQ(credentials->apiKey(), userKey);
        EXPECT_EQ(window.apiKey()->text(), QString()); // never shown, not even masked
        EXPECT_EQ(window.apiKey()->placeholderText(), QStringLiteral("Stored in the keyring"));
        EXPECT_TRUE(window.removeKeyButton()->isEnabled());
    } else if (step == QLatin1String("remove")) {
        // ASSERT, because the removal below means nothing unless a stored key was read at launch.
        ASSERT_EQ(source(), GatewayCredentials::KeySource::keyring);
        window.removeKeyButton()->click();
        EXPECT_EQ(source(), GatewayCredentials::KeySource::none);
        EXPECT_FALSE(window.removeKeyButton()->isEnabled());
        EXPECT_TRUE(window.authentication()->text().startsWith(QStringLiteral("No gateway key configured.")));
        // The keyring does its work in order: a read after the removal finds nothing.
        EXPECT_EQ(await(store->read(GatewayCredentials::keyName)).status, SecretStore::Status::notFound);
    } else if (step == QLatin1String("readNothing")) {
        EXPECT_EQ(source(), GatewayCredentials::KeySource::none);
        // The keyring is still reachable, so none means the key is gone rather than the keyring
        // missing.
        EXPECT_TRUE(credentials->keyringAvailable());
        EXPECT_FALSE(window.removeKeyButton()->isEnabled());
    } else {
        FAIL() << "unknown step " << step.toStdString();
    }
}
