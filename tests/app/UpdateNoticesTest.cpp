// What the user is told about an update check, and the download page it opens.

#include "app/UpdateNotices.h"

#include "config/AppSettings.h"
#include "platform/Alerts.h"
#include "platform/BundleInfo.h"
#include "platform/HttpClient.h"
#include "platform/Latch.h"
#include "platform/UserDefaults.h"
#include "platform/Wording.h"
#include "support/Await.h"
#include "updates/UpdateChecker.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps each alert open until the test answers it, as a message box stays until clicked.
class HeldAlertPresenter : public AlertPresenter {
public:
    // Records the request, then suspends on a fresh latch until answer() opens it, so the
    // coroutine resumes only when the test replies and returns the response stored by that reply.
    QCoro::Task<int> present(AlertRequest request) override {
        requests.append(request);
        auto latch = std::make_shared<Latch>();
        // Only the latest latch is held, so answer() resumes just the most recent waiting alert.
        m_open = latch;
        co_await latch->wait();
        co_return m_answer;
    }
    void answer(int response) {
        // Stored before the latch opens, so the resumed present() returns this response.
        m_answer = response;
        // std::exchange clears m_open before opening, so an answer() with no alert waiting finds
        // null and resumes nothing.
        if (auto latch = std::exchange(m_open, nullptr)) latch->open();
    }
    // Every request given to present(), in order, including one still waiting for an answer.
    QList<AlertRequest> requests;

private:
    std::shared_ptr<Latch> m_open;
    int m_answer = firstButton;
};

// Expected information text for an offer of 1.5 while running 1.4; the 1.4 comes from the bundle
// values makeChecker sets up.
const QString macAvailableText = QStringLiteral(
    "You’re running 1.4. Download the new notarized DMG, then drag Dodav into Applications to replace this version.");
const QString linuxAvailableText = QStringLiteral(
    "You’re running 1.4. Get the new version from the download page and install it in place of this one.");
// The address each offer carries; the tests expect it to reach the opener only when the first
// button is chosen.
const QUrl downloadURL(QStringLiteral("https://example.invalid/Dodav-1.5.dmg"));

class UpdateNoticesTest : public ::testing::Test {
protected:
    // Each test starts with macOS wording; TearDown clears the override so a row's platform switch
    // does not carry into later tests.
    void SetUp() override { Wording::setCurrentForTesting(Platform::macOS); }
    void TearDown() override { Wording::setCurrentForTesting(std::nullopt); }

    // A checker of version 1.4 (build 42) with the given feed; none when empty.
    std::unique_ptr<UpdateChecker> makeChecker(const QString &feed = QStringLiteral("https://127.0.0.1:9/feed")) {
        QHash<QString, QString> values{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                                       {QStringLiteral("CFBundleVersion"), QStringLiteral("42")}};
        if (!feed.isEmpty()) values.insert(UpdateChecker::feedKey, feed);
        // The bundle is held by the fixture because the checker gets only a raw pointer to it, so
        // it must outlive the returned checker.
        bundle = std::make_shared<StaticBundleInfo>(values);
        UpdateChecker::Dependencies deps;
        deps.http = std::make_shared<QtHttpClient>();
        deps.bundle = bundle.get();
        // Settings go to an ini file in the fixture's temporary folder, so each test starts with
        // its own stored defaults.
        deps.settings = std::make_shared<AppSettings>(
            std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
        return std::make_unique<UpdateChecker>(std::move(deps));
    }

    // The opener records each URL and reports success; tests read `opened` to see whether a
    // download page was opened.
    UpdateNotices::URLOpener opener() {
        return [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
    }

    QTemporaryDir dir;
    std::shared_ptr<StaticBundleInfo> bundle;
    QList<QUrl> opened;
};

// Each row fires one checker signal under one platform's wording and checks the single alert it
// produces.
TEST_F(UpdateNoticesTest, EachFindingHasItsAlert) {
    struct Row {
        const char *name;
        Platform platform;
        std::function<void(UpdateChecker &)> found;
        QString title;
        QString information;
        QStringList buttons;
    };
    const QStringList ok{QStringLiteral("OK")};
    const std::vector<Row> rows = {
        {"update on macOS",
         Platform::macOS,
         [](UpdateChecker &c) { Q_EMIT c.updateAvailable(QStringLiteral("1.5"), QString(), downloadURL); },
         QStringLiteral("Dodav 1.5 is available"),
         macAvailableText,
         {QStringLiteral("Download Update"), QStringLiteral("Not Now")}},
        {"update on Linux",
         Platform::linuxDesktop,
         [](UpdateChecker &c) { Q_EMIT c.updateAvailable(QStringLiteral("1.5"), QString(), downloadURL); },
         QStringLiteral("Dodav 1.5 is available"),
         linuxAvailableText,
         {QStringLiteral("Open Download Page"), QStringLiteral("Not Now")}},
        {"release notes follow a blank line",
         Platform::macOS,
         [](UpdateChecker &c) {
             Q_EMIT c.updateAvailable(QStringLiteral("1.5"), QStringLiteral("Fixes:\n- purring"), downloadURL);
         },
         QStringLiteral("Dodav 1.5 is available"),
         macAvailableText + QStringLiteral("\n\nFixes:\n- purring"),
         {QStringLiteral("Download Update"), QStringLiteral("Not Now")}},
        {"up to date",
         Platform::macOS,
         [](UpdateChecker &c) { Q_EMIT c.upToDate(QStringLiteral("1.4"), 42); },
         QStringLiteral("Dodav is up to date"),
         QStringLiteral("You’re running version 1.4 (build 42). Tiny triumphant purr."),
         ok},
        {"newer macOS needed",
         Platform::macOS,
         [](UpdateChecker &c) { Q_EMIT c.updateNeedsNewerSystem(); },
         QStringLiteral("This update needs a newer version of macOS."),
         QString(),
         ok},
        {"check failed",
         Platform::linuxDesktop,
         [](UpdateChecker &c) {
             Q_EMIT c.checkFailed(QStringLiteral("The update server sent a bad response (HTTP 404)."));
         },
         QStringLiteral("Dodav couldn’t check for updates"),
         QStringLiteral("The update server sent a bad response (HTTP 404).\n\nYou can try again later."),
         ok},
        {"no feed in this build",
         Platform::linuxDesktop,
         [](UpdateChecker &c) { Q_EMIT c.noFeedConfigured(); },
         QStringLiteral("Updates are not set up in this build"),
         QStringLiteral("This copy of Deziv era Vad was built without an update feed, so it cannot check for new "
                        "versions. Your package manager or the place you downloaded it from has updates."),
         ok},
    };
    // One checker serves every row, while each iteration builds its own presenter and notices; the
    // previous notices are destroyed at the end of the iteration, and the one-request assertion
    // depends on only the current one reacting.
    auto checker = makeChecker();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Wording::setCurrentForTesting(row.platform);
        ScriptedAlertPresenter alerts;
        // Dismissing answers each alert at once, so no alert stays open between rows and none
        // chooses a button that opens the URL.
        alerts.answer(ScriptedAlertPresenter::dismiss);
        UpdateNotices notices(*checker, &alerts, opener());
        row.found(*checker);
        ASSERT_EQ(alerts.requests().size(), 1);
        const AlertRequest &alert = alerts.requests().first();
        EXPECT_EQ(alert.title, row.title);
        EXPECT_EQ(alert.information, row.information);
        EXPECT_EQ(alert.buttons, row.buttons);
        EXPECT_EQ(alert.style, AlertRequest::Style::informational);
        // The cancel button is always the last: index 1 of two buttons, or 0 when only OK is
        // shown.
        EXPECT_EQ(alert.cancelButton, row.buttons.size() - 1); // "Not Now" or "OK"
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(UpdateNoticesTest, ManualCheckWithoutAFeedSaysThisBuildHasNone) {
    auto checker = makeChecker(QString());
    ScriptedAlertPresenter alerts;
    UpdateNotices notices(*checker, &alerts, opener());
    // With no feed, the automatic check (false) shows nothing; only the manual check (true)
    // reports that the build has no feed.
    await(checker->check(false));
    EXPECT_TRUE(alerts.requests().isEmpty()); // the automatic check stays silent
    await(checker->check(true));
    ASSERT_EQ(alerts.requests().size(), 1);
    EXPECT_EQ(alerts.requests().first().title, QStringLiteral("Updates are not set up in this build"));
}

TEST_F(UpdateNoticesTest, DownloadUpdateOpensTheAddressAndNotNowOrDismissingDoesNot) {
    auto checker = makeChecker();
    const auto offer = [&] { Q_EMIT checker->updateAvailable(QStringLiteral("1.5"), QString(), downloadURL); };
    // firstButton + 1 is "Not Now" and dismiss closes the alert; `opened` is shared across both
    // iterations, so staying empty covers both answers.
    for (const int answer : {AlertPresenter::firstButton + 1, int(ScriptedAlertPresenter::dismiss)}) {
        ScriptedAlertPresenter alerts;
        alerts.answer(answer);
        UpdateNotices notices(*checker, &alerts, opener());
        offer();
        ASSERT_EQ(alerts.requests().size(), 1);
        EXPECT_TRUE(opened.isEmpty());
    }
    ScriptedAlertPresenter alerts;
    // firstButton is "Download Update", so exactly the one download URL is opened.
    alerts.answer(AlertPresenter::firstButton);
    UpdateNotices notices(*checker, &alerts, opener());
    offer();
    EXPECT_EQ(opened, QList<QUrl>{downloadURL});
}

TEST_F(UpdateNoticesTest, AnOpenAlertIsNotStackedOn) {
    auto checker = makeChecker();
    HeldAlertPresenter alerts;
    UpdateNotices notices(*checker, &alerts, opener());

    Q_EMIT checker->updateAvailable(QStringLiteral("1.5"), QString(), downloadURL);
    // Arrives while the offer still awaits an answer; the notices drop it rather than queue it,
    // since after the answer only the re-emitted result at 201 adds a second request.
    Q_EMIT checker->upToDate(QStringLiteral("1.4"), 42); // a second check's result while the offer is open
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_TRUE(notices.isShowing());

    // By the time answer() returns, the held alert has resumed, the notices are no longer showing,
    // and the chosen download has been opened.
    alerts.answer(AlertPresenter::firstButton);
    EXPECT_FALSE(notices.isShowing());
    EXPECT_EQ(opened, QList<QUrl>{downloadURL});

    Q_EMIT checker->upToDate(QStringLiteral("1.4"), 42);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests.last().title, QStringLiteral("Dodav is up to date"));
    // Answers the second alert so the held present() coroutine finishes before the presenter is
    // destroyed.
    alerts.answer(AlertPresenter::firstButton); // nothing is left waiting when the test ends
}

TEST_F(UpdateNoticesTest, AnAlertAnsweredAfterTheNoticesWentAwayOpensNothing) {
    auto checker = makeChecker();
    HeldAlertPresenter alerts;
    // Held in a unique_ptr so the notices can be destroyed while their alert is still waiting.
    auto notices = std::make_unique<UpdateNotices>(*checker, &alerts, opener());
    Q_EMIT checker->updateAvailable(QStringLiteral("1.5"), QString(), downloadURL);
    // The notices go away mid-alert; when the presenter later resumes with "Download Update", the
    // opener must not be called.
    notices.reset();
    alerts.answer(AlertPresenter::firstButton);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
