/*
 * Exercises the settings window through its controller, using fake calendar, music and notes, a
 * temporary defaults file, a fixed bundle and a loopback HTTP server that answers as Ollama and as
 * the gateway. make() wires one ModelService into both an AssistantEngine and the controller and
 * hooks the access callbacks to fixture fields. A test sets those fields, builds the window, edits
 * widgets, then reads back status texts, stored settings, access requests and HTTP requests.
 * Saving writes settings at once and then runs a connection test; waitForSave spins the event loop
 * until Save is enabled again. TearDown clears the process-wide state set in SetUp.
 */
#include "assistant/AssistantEngine.h"

#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "integrations/CalendarStore.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/VdirCalendarStore.h"
#include "model/Settings.h"
#include "platform/Alerts.h"
#include "platform/Autostart.h"
#include "platform/BundleInfo.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "platform/Wording.h"
#include "providers/ModelService.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowView.h"
#include "support/Await.h"
#include "support/FakeIntegrations.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"
#include "support/MemorySecretStore.h"
#include "support/Palettes.h"
#include "support/PlatformWords.h"
#include "widgets/Contrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <variant>

using namespace std::chrono_literals;

namespace {

// Polls done() between 5 ms turns of a nested event loop for up to 5 seconds, then calls done()
// once more so the caller learns whether it came true. A condition met after three turns returns
// true after about 15 ms; one never met returns false at the deadline.
bool spinUntil(const std::function<bool()> &done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        // A fresh loop each turn runs the posted events, timers, network replies and coroutine
        // resumptions the awaited state depends on; the single-shot timer ends it after 5 ms.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts pinned below are the macOS ones unless a test chooses Linux.
        Wording::setCurrentForTesting(Platform::macOS);
        // The standard defaults point at a file in this test's temporary directory before make()
        // builds anything that reads them, so stored choices do not carry over between tests.
        UserDefaults::setStandard(
            std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
        // Starts without a bundled gateway key, so a gateway connection test fails with the no-key
        // message unless a test calls setBundle(true).
        setBundle(false);
        music->accessAnswer = false; // a refusal that changes nothing in the connection test
        // Every tag-list request gets the same fixture reply; tests count these requests to tell
        // whether a connection test reached the server.
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
        });
    }
    // The controller and engine are destroyed first, while the defaults, bundle and alert
    // presenter they may use are still set; after that, each global is reset.
    void TearDown() override {
        controller.reset();
        engine.reset();
        UserDefaults::setStandard(nullptr);
        BundleInfo::setMain(nullptr);
        AlertPresenter::setShared(nullptr);
        Wording::setCurrentForTesting(std::nullopt);
    }

    // Every bundle reports version 1.4, which connection statuses show as v1.4; with a key, it
    // also carries a gateway base URL ending in /v1/ on the loopback server.
    void setBundle(bool withGatewayKey) {
        QHash<QString, QString> values{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                                       {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}};
        if (withGatewayKey) {
            values.insert(QStringLiteral("MizzGatewayAPIKey"), QStringLiteral("test-key"));
            values.insert(QStringLiteral("MizzGatewayBaseURL"), server.url().toString() + QStringLiteral("/v1/"));
        }
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(values));
    }

    // Choices stored before the window's engine reads them.
    static void store(const ModelSettings &model) {
        UserDefaults::standard().setData(SettingsKey::modelSettings, model.encode());
    }
    static void store(const IntegrationSettings &integrations) {
        UserDefaults::standard().setData(SettingsKey::integrationSettings, integrations.encode());
    }
    static void store(const PetAppearance &appearance) {
        UserDefaults::standard().setData(SettingsKey::petAppearance, appearance.encode());
    }

    // Local Ollama on the loopback server, so a connection test really talks HTTP.
    void useLoopbackOllama(const QString &preferred = QStringLiteral("llama3.2:latest")) {
        // Fields in order: provider, gateway model, preferred Ollama model, endpoint. The endpoint
        // is the server root, so the tag-list request lands on the /api/tags route.
        store(ModelSettings{ModelProviderKind::localOllama, ModelSettings::defaultGatewayModel, preferred,
                            server.url().toString()});
    }

    // The window under test; `controller` drives it.
    SettingsWindowView &make(bool platformAccess = false) {
        AssistantEngine::Dependencies deps;
        auto settings = std::make_shared<AppSettings>();
        // Without a keyring no GatewayCredentials is made and the model service gets null; with
        // one, the credentials use that keyring and these settings.
        deps.models =
            std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>(), nullptr,
                                           keyring ? std::make_shared<GatewayCredentials>(keyring, settings) : nullptr);
        // services copies deps.models before deps is moved into the engine, so the controller and
        // the engine share one ModelService; after the move, deps.models is null.
        const SettingsWindowController::Services services{settings, deps.models, nullptr, calendar, music};
        deps.calendar = calendar;
        deps.music = music;
        deps.notes = std::make_shared<FakeNotes>();
        engine = std::make_shared<AssistantEngine>(std::move(deps));
        // Records every stored appearance and the status line at that moment; the check on
        // controller covers an emission before the controller exists.
        QObject::connect(&engine->settings(), &AppSettings::appearanceChanged, [this](const PetAppearance &a) {
            appearanceChanges.append(a);
            statusWhenAppearanceChanged = controller ? controller->window()->status()->text() : QString();
        });
        SettingsWindowController::Access access;
        // The callbacks read the fixture fields at each call, so a test can change calendarStatus
        // or musicStatus and call show() again for the window to see it.
        access.calendarStatus = [this] { return calendarStatus; };
        // Asking again is counted and answered one event-loop turn later, so the switch can be
        // seen disabled while the answer is pending; asking music again always grants.
        access.askCalendarAgain = [this]() -> QCoro::Task<bool> {
            ++askedAgain;
            return askAgainAnswer(askAgainGrants);
        };
        access.musicStatus = [this] { return musicStatus; };
        access.askMusicAgain = [this]() -> QCoro::Task<bool> {
            ++askedMusicAgain;
            return askAgainAnswer(true);
        };
        controller = std::make_unique<SettingsWindowController>(
            services, platformAccess ? SettingsWindowController::Access{} : access);
        // Collects the detail of each settingsSaved; the tests below find one only after a
        // connection test that succeeded, such as "llama3.2:latest · v1.4".
        QObject::connect(controller.get(), &SettingsWindowController::settingsSaved,
                         [this](const QString &detail) { savedDetails.append(detail); });
        return *controller->window();
    }

    // Suspends for one turn before answering, so the answer arrives after the click that asked has
    // returned.
    static QCoro::Task<bool> askAgainAnswer(bool grant) {
        co_await nextTurn();
        co_return grant;
    }

    bool waitForSave() {
        // True once the Save button is enabled again, which marks the end of the connection test;
        // false if that takes longer than five seconds.
        return spinUntil([this] { return controller->window()->saveButton()->isEnabled(); });
    }

    QTemporaryDir dir;
    LoopbackServer server;
    std::shared_ptr<FakeCalendar> calendar = std::make_shared<FakeCalendar>();
    std::shared_ptr<FakeMusic> music = std::make_shared<FakeMusic>();
    std::shared_ptr<AssistantEngine> engine;
    std::unique_ptr<SettingsWindowController> controller;
    // The statuses the access callbacks report, and how often asking again was called; tests set
    // these before make() or show().
    CalendarAuthorizationStatus calendarStatus = CalendarAuthorizationStatus::notDetermined;
    int askedAgain = 0;
    bool askAgainGrants = true;
    MusicAuthorizationStatus musicStatus = MusicAuthorizationStatus::notDetermined;
    int askedMusicAgain = 0;
    QList<PetAppearance> appearanceChanges;
    QString statusWhenAppearanceChanged;
    QStringList savedDetails;
    std::shared_ptr<MemorySecretStore> keyring; // null: the model service's own credentials, without one
};

// Builds the view once per palette and requires every label's text and every field's placeholder
// to reach Contrast::text against the colour behind it.
TEST(SettingsWindowView, EveryTextReadsAtFourAndAHalfToOneInLightAndDark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        SettingsWindowView view;
        view.setPalette(dark ? darkPalette() : lightPalette());
        int secondary = 0;
        for (QLabel *label : view.findChildren<QLabel *>()) {
            const QPalette p = label->palette();
            const QColor background = p.color(QPalette::Window);
            // Contrast::over first blends the possibly translucent foreground onto the background,
            // so the ratio is that of the colour actually drawn.
            const QColor drawn = Contrast::over(p.color(label->foregroundRole()), background);
            EXPECT_GE(Contrast::ratio(drawn, background), Contrast::text)
                << label->objectName().toStdString() << " " << label->text().left(30).toStdString();
            // Labels drawn in the placeholder colour are the dimmer secondary texts; counting them
            // keeps the check from passing with none present.
            if (label->foregroundRole() == QPalette::PlaceholderText) ++secondary;
        }
        EXPECT_GE(secondary, 3); // the notes, the authentication row and the status line at least
        for (QLineEdit *field : view.findChildren<QLineEdit *>()) {
            const QPalette p = field->palette();
            // Placeholders are drawn on the field's Base colour, not on the window colour.
            const QColor drawn = Contrast::over(p.color(QPalette::PlaceholderText), p.color(QPalette::Base));
            EXPECT_GE(Contrast::ratio(drawn, p.color(QPalette::Base)), Contrast::text)
                << field->objectName().toStdString();
        }
    }
}

TEST_F(SettingsWindowTest, WindowAndMenusUseTheirVocabulary) {
    auto &s = make();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Deziv era Vad Settings"));
    EXPECT_LE(s.width(), SettingsWindowView::maximumRoom.width()); // sized by its rows: see TextsFitTheirRows
    EXPECT_LE(s.height(), SettingsWindowView::maximumRoom.height());
    // The window stays above other windows and offers no minimize button.
    EXPECT_TRUE(s.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(s.windowFlags() & Qt::WindowMinimizeButtonHint);

    const QStringList colors = {QStringLiteral("●  Sky blue"), QStringLiteral("●  Lavender"),
                                QStringLiteral("●  Pink"),     QStringLiteral("●  Mint"),
                                QStringLiteral("●  Peach"),    QStringLiteral("●  Cream"),
                                QStringLiteral("●  Charcoal")};
    ASSERT_EQ(s.petColor()->count(), colors.size());
    for (int i = 0; i < colors.size(); ++i) EXPECT_EQ(s.petColor()->itemText(i), colors[i]);
    // Each colour item carries its swatch under swatchRole; the first and last of the seven
    // entries are checked against fixed RGB fractions.
    EXPECT_EQ(s.petColor()->itemData(0, SettingsWindowView::swatchRole).value<QColor>(),
              QColor::fromRgbF(0.42f, 0.72f, 0.94f));
    EXPECT_EQ(s.petColor()->itemData(6, SettingsWindowView::swatchRole).value<QColor>(),
              QColor::fromRgbF(0.18f, 0.2f, 0.25f));
    EXPECT_EQ(s.petStyle()->itemText(0), QStringLiteral("Soft & smooth"));
    EXPECT_EQ(s.petStyle()->itemText(1), QStringLiteral("Tamagotchi pixels"));
    EXPECT_EQ(s.provider()->itemText(0), QStringLiteral("Vercel AI Gateway"));
    EXPECT_EQ(s.provider()->itemText(1), QStringLiteral("Local Ollama"));
    EXPECT_EQ(s.accessoryButton(PetAppearance::Accessory::bow)->text(), QStringLiteral("Bow"));
    EXPECT_EQ(s.accessoryButton(PetAppearance::Accessory::collar)->text(), QStringLiteral("Collar"));
    EXPECT_EQ(s.accessoryButton(PetAppearance::Accessory::star)->text(), QStringLiteral("Star"));
    EXPECT_EQ(s.saveButton()->text(), QStringLiteral("Save && Test")); // shown as "Save & Test"
    EXPECT_EQ(s.ollamaModel()->placeholderText(), QStringLiteral("Auto-select installed model"));
    // Defaults: Notes on, the others off; Notes never reflects a system state.
    EXPECT_EQ(s.notesPermission()->text(), QStringLiteral("Permission requested on first use"));
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Off"));
    EXPECT_EQ(s.musicPermission()->text(), QStringLiteral("Off"));
}

TEST_F(SettingsWindowTest, AuthenticationRowSaysWhetherAGatewayKeyIsDeployed) {
    // The authentication text is read when the window is built, so after setBundle(true) the
    // controller is dropped and the window made again.
    const QString withoutKey = make().authentication()->text();
    EXPECT_TRUE(withoutKey.startsWith(QStringLiteral("No gateway key configured.")));
    EXPECT_TRUE(withoutKey.contains(QStringLiteral("Local Ollama")));
    controller.reset();
    setBundle(true);
    EXPECT_EQ(make().authentication()->text(), QStringLiteral("Bundled limited-use key"));
}

TEST_F(SettingsWindowTest, PermissionLabelsFollowTheAccessStates) {
    // All three integrations are stored on, in notes, calendar, music order, because a
    // switched-off integration shows "Off" instead of its access state.
    store(IntegrationSettings{true, true, true});
    using C = CalendarAuthorizationStatus;
    using M = MusicAuthorizationStatus;
    struct Row {
        C calendar;
        M music;
        QString calendarText, musicText;
    };
    const std::vector<Row> rows = {
        {C::notDetermined, M::notDetermined, QStringLiteral("Not requested"), QStringLiteral("Not requested")},
        {C::restricted, M::restricted, QStringLiteral("Not allowed"), QStringLiteral("Not allowed")},
        {C::denied, M::denied, QStringLiteral("Not allowed"), QStringLiteral("Not allowed")},
        {C::fullAccess, M::authorized, QStringLiteral("Allowed"), QStringLiteral("Allowed")},
        {C::writeOnly, M::authorized, QStringLiteral("Write only"), QStringLiteral("Allowed")},
    };
    // Each row rebuilds the window, which shows the statuses as read when it is made; restricted
    // and denied both read "Not allowed", and write-only calendar access has its own text.
    for (const auto &row : rows) {
        calendarStatus = row.calendar;
        musicStatus = row.music;
        controller.reset();
        auto &s = make();
        EXPECT_EQ(s.calendarPermission()->text(), row.calendarText);
        EXPECT_EQ(s.musicPermission()->text(), row.musicText);
        EXPECT_EQ(s.notesPermission()->text(), QStringLiteral("Permission requested on first use"));
    }
}

TEST_F(SettingsWindowTest, PlatformAccessStatesAndAskingAgainAfterARefusal) {
    // The scripted presenter answers its first button to every prompt; with no fixture callbacks,
    // the shown states follow the stored authorization values.
    auto prompts = std::make_shared<ScriptedAlertPresenter>();
    prompts->answer(AlertPresenter::firstButton); // "Allow"
    AlertPresenter::setShared(prompts);
    UserDefaults::standard().setString(SettingsKey::calendarAuthorization,
                                       calendarAuthorizationRawValue(CalendarAuthorizationStatus::denied));
    UserDefaults::standard().setString(SettingsKey::musicAuthorization,
                                       musicAuthorizationRawValue(MusicAuthorizationStatus::authorized));
    store(IntegrationSettings{true, true, true});
    auto &s = make(true);
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Not allowed"));
    EXPECT_EQ(s.musicPermission()->text(), QStringLiteral("Allowed"));

    s.calendarEnabled()->click(); // off
    s.calendarEnabled()->click(); // on again: the earlier "no" is asked afresh
    // The checkbox is disabled while the request runs, so it becomes enabled again once the answer
    // is in; a single prompt was shown for the off-and-on sequence.
    ASSERT_TRUE(spinUntil([&] { return s.calendarEnabled()->isEnabled(); }));
    EXPECT_EQ(s.status()->text(), QStringLiteral("Apple Calendar access allowed"));
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Allowed"));
    EXPECT_EQ(prompts->requests().size(), 1);
}

TEST_F(SettingsWindowTest, BlankFieldsAreSavedAsTheirDefaults) {
    struct Row {
        const char *name;
        QString gateway, ollamaModel, endpoint;
        ModelSettings expected;
    };
    // Each row fills the three fields and saves. Blank or white-space-only text stands for the
    // default gateway model, no preferred Ollama model and the default local endpoint; other text
    // is trimmed.
    const std::vector<Row> rows = {
        {"all blank",
         QString(),
         QString(),
         QString(),
         {ModelProviderKind::vercelGateway, QStringLiteral("google/gemini-3.5-flash-lite"), QString(),
          QStringLiteral("http://127.0.0.1:11434")}},
        {"white space only",
         QStringLiteral(" \t\n"),
         QStringLiteral("  "),
         QStringLiteral("\n "),
         {ModelProviderKind::vercelGateway, QStringLiteral("google/gemini-3.5-flash-lite"), QString(),
          QStringLiteral("http://127.0.0.1:11434")}},
        {"trimmed values",
         QStringLiteral("  openai/gpt-5-mini "),
         QStringLiteral(" qwen3:4b "),
         QStringLiteral(" http://10.0.0.9:11434 "),
         {ModelProviderKind::vercelGateway, QStringLiteral("openai/gpt-5-mini"), QStringLiteral("qwen3:4b"),
          QStringLiteral("http://10.0.0.9:11434")}},
    };
    // One window serves every row; settings are written during the click, before the connection
    // test ends, and stay written after it fails.
    auto &s = make();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        s.gatewayModel()->setText(row.gateway);
        s.ollamaModel()->setText(row.ollamaModel);
        s.ollamaEndpoint()->setText(row.endpoint);
        s.saveButton()->click();
        EXPECT_EQ(AppSettings().model(), row.expected);
        ASSERT_TRUE(waitForSave());
        // The gateway test fails without a key; the failure is shown and the settings stay saved.
        EXPECT_EQ(s.status()->text(), QStringLiteral("This build has no Vercel AI Gateway key."));
        EXPECT_EQ(AppSettings().model(), row.expected);
    }
    // The failed gateway tests reported no success, and none of the rows reached the loopback
    // server.
    EXPECT_TRUE(savedDetails.isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SettingsWindowTest, StartAtLoginWritesOrRemovesTheAutostartEntryOnSave) {
    // Starts with the autostart entry removed, so the first state is known.
    ASSERT_TRUE(Autostart::setEnabled(false, QString()));
    auto &s = make();
    QList<bool> told;
    QObject::connect(controller.get(), &SettingsWindowController::startAtLoginChanged,
                     [&](bool on) { told.append(on); });
    EXPECT_EQ(s.startAtLogin()->text(), QStringLiteral("Start at Login"));
    EXPECT_FALSE(s.startAtLogin()->isChecked());

    // Like the Notes and Music switches, it takes effect on save.
    s.startAtLogin()->click();
    // Ticking alone writes nothing; the entry appears during the Save click, before the connection
    // test ends.
    EXPECT_FALSE(Autostart::isEnabled());
    s.saveButton()->click();
    EXPECT_TRUE(Autostart::isEnabled());
    ASSERT_TRUE(waitForSave());
    s.saveButton()->click(); // unchanged: nothing written, nothing told
    ASSERT_TRUE(waitForSave());
    // Only the first save changed the switch, so one notification was sent, carrying true.
    EXPECT_EQ(told, QList<bool>{true});

    // The pet's menu may change the entry meanwhile: showing the window reads it again.
    ASSERT_TRUE(Autostart::setEnabled(false, QString()));
    controller->show();
    EXPECT_FALSE(s.startAtLogin()->isChecked());
    // setEnabled with a path makes an entry, and show() reads it back as a ticked box.
    ASSERT_TRUE(Autostart::setEnabled(true, QStringLiteral("/usr/bin/mizzpet")));
    controller->show();
    ASSERT_TRUE(s.startAtLogin()->isChecked());
    s.startAtLogin()->click();
    s.saveButton()->click();
    // Saving an unticked box removes the entry file itself.
    EXPECT_FALSE(QFile::exists(Autostart::entryPath()));
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(told, (QList<bool>{true, false}));
}

TEST_F(SettingsWindowTest, ReturnKeySavesAndTests) {
    auto &s = make();
    controller->show();
    s.gatewayModel()->setText(QStringLiteral("openai/gpt-5-mini"));
    // Return in the model field acts as the Save button: the new model is stored while the key
    // event is handled, and the connection test still has to finish.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(s.gatewayModel(), &press);
    EXPECT_EQ(AppSettings().model().gatewayModel, QStringLiteral("openai/gpt-5-mini"));
    ASSERT_TRUE(waitForSave());
}

TEST_F(SettingsWindowTest, ProviderMenuSwitchesFieldsBeforeSaving) {
    auto &s = make();
    // The gateway is the default provider, so only its model field starts enabled.
    EXPECT_TRUE(s.gatewayModel()->isEnabled());
    EXPECT_FALSE(s.ollamaEndpoint()->isEnabled());
    EXPECT_FALSE(s.ollamaModel()->isEnabled());

    // Index 1 is local Ollama; the fields switch at once, but nothing is written to the defaults
    // until a save.
    s.provider()->setCurrentIndex(1);
    EXPECT_FALSE(s.gatewayModel()->isEnabled());
    EXPECT_TRUE(s.ollamaEndpoint()->isEnabled());
    EXPECT_TRUE(s.ollamaModel()->isEnabled());
    EXPECT_FALSE(UserDefaults::standard().data(QStringLiteral("modelSettings")).has_value());

    s.provider()->setCurrentIndex(0);
    EXPECT_TRUE(s.gatewayModel()->isEnabled());
    EXPECT_FALSE(s.ollamaEndpoint()->isEnabled());
}

TEST_F(SettingsWindowTest, SwitchingCalendarOffTakesEffectOnSave) {
    useLoopbackOllama();
    // Notes and calendar are stored on and calendar is fully allowed, so its row starts as
    // "Allowed".
    store(IntegrationSettings{true, true, false});
    calendarStatus = CalendarAuthorizationStatus::fullAccess;
    auto &s = make();
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Allowed"));
    s.notesEnabled()->setChecked(false);
    // Switching off updates the status and the row labels at once and asks the calendar nothing.
    s.calendarEnabled()->click();
    EXPECT_EQ(AppSettings().integrations(), (IntegrationSettings{true, true, false})); // like every other control
    EXPECT_EQ(s.status()->text(), QStringLiteral("Apple Calendar is off"));
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Off"));
    EXPECT_EQ(s.notesPermission()->text(), QStringLiteral("Off"));
    s.saveButton()->click();
    // Both unticked switches are stored only by the save, and no access was requested for them.
    EXPECT_EQ(AppSettings().integrations(), (IntegrationSettings{false, false, false}));
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(calendar->accessRequests, 0);
}

TEST_F(SettingsWindowTest, SwitchingCalendarOnAsksForAccess) {
    struct Row {
        const char *name;
        CalendarAuthorizationStatus before;
        std::variant<bool, QString> answer;
        QString status;
        int toolRequests, askedAgain;
        bool onAfter; // a refusal turns the switch back off
    };
    // answer is what the fake calendar returns: true grants, false refuses, and a string is a
    // failed request whose message becomes the status. toolRequests counts requests to the
    // calendar itself, askedAgain counts the fixture's ask-again callback; a stored denial goes
    // only through the latter.
    const std::vector<Row> rows = {
        {"granted", CalendarAuthorizationStatus::notDetermined, true, QStringLiteral("Apple Calendar access allowed"),
         1, 0, true},
        {"refused", CalendarAuthorizationStatus::notDetermined, false,
         QStringLiteral("Calendar access wasn’t granted — check System Settings"), 1, 0, false},
        {"request failed", CalendarAuthorizationStatus::notDetermined,
         QStringLiteral("The calendar store is unavailable."), QStringLiteral("The calendar store is unavailable."), 1,
         0, false},
        {"refused earlier: asked again", CalendarAuthorizationStatus::denied, false,
         QStringLiteral("Apple Calendar access allowed"), 0, 1, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        store(IntegrationSettings{true, false, false});
        calendarStatus = row.before;
        calendar->accessAnswer = row.answer;
        calendar->accessRequests = 0;
        askedAgain = 0;
        controller.reset();
        auto &s = make();
        s.calendarEnabled()->click();
        // Right after the click the box is ticked but disabled, its row no longer reads "Off", and
        // the status says a request is running.
        EXPECT_TRUE(s.calendarEnabled()->isChecked());
        EXPECT_NE(s.calendarPermission()->text(), QStringLiteral("Off"));
        EXPECT_EQ(s.status()->text(), QStringLiteral("Requesting Calendar access…"));
        EXPECT_FALSE(s.calendarEnabled()->isEnabled());
        // Enabled again means the answer arrived; a refusal or failure has by then unticked the
        // box, and the row reads "Off" exactly when the box is unticked.
        ASSERT_TRUE(spinUntil([&] { return s.calendarEnabled()->isEnabled(); }));
        EXPECT_EQ(s.status()->text(), row.status);
        EXPECT_EQ(calendar->accessRequests, row.toolRequests);
        EXPECT_EQ(askedAgain, row.askedAgain);
        EXPECT_EQ(s.calendarEnabled()->isChecked(), row.onAfter);
        EXPECT_EQ(s.calendarPermission()->text() == QStringLiteral("Off"), !row.onAfter);
        EXPECT_FALSE(AppSettings().integrations().calendarEnabled); // stored by a save
    }
}

TEST_F(SettingsWindowTest, DeniedCalendarAccessSkipsTheConnectionTest) {
    const WordingFor onMac(Platform::macOS); // the tool's macOS refusal
    useLoopbackOllama();
    store(IntegrationSettings{true, true, true});
    // calendarStatus is still notDetermined, so the save asks the calendar, which refuses.
    calendar->accessAnswer = false;
    auto &s = make();
    s.gatewayModel()->setText(QString());
    s.saveButton()->click();
    EXPECT_FALSE(s.saveButton()->isEnabled());
    // The refusal ends the save before music is asked and before any connection test, yet the
    // blank gateway model was already stored as its default.
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(s.status()->text(), QStringLiteral("Calendar access was not granted. Enable it in System Settings > "
                                                 "Privacy & Security > Calendars."));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(music->accessRequests, 0);
    EXPECT_TRUE(savedDetails.isEmpty());
    EXPECT_EQ(AppSettings().model().gatewayModel, QStringLiteral("google/gemini-3.5-flash-lite")); // still saved
}

TEST_F(SettingsWindowTest, SuccessfulTestShowsModelAndVersionAndTellsTheOwner) {
    useLoopbackOllama();
    store(IntegrationSettings{true, true, true});
    auto &s = make();
    EXPECT_FALSE(s.gatewayModel()->isEnabled()); // the stored provider is local
    // Calendar and music are both notDetermined, so this first save asks each once before testing
    // the connection to local Ollama.
    s.saveButton()->click();
    EXPECT_EQ(s.status()->text(), QStringLiteral("Testing connection…"));
    ASSERT_TRUE(waitForSave());
    // The status joins the model the server listed with the bundle's version; settingsSaved
    // carries the same text without the leading "Connected".
    EXPECT_EQ(s.status()->text(), QStringLiteral("Connected · llama3.2:latest · v1.4"));
    EXPECT_EQ(savedDetails, QStringList{QStringLiteral("llama3.2:latest · v1.4")});
    EXPECT_EQ(calendar->accessRequests, 1);
    EXPECT_EQ(music->accessRequests, 1); // asked, though its answer changes nothing
    EXPECT_EQ(server.requests("/api/tags").size(), 1u);

    // An answer once given is not asked for again by a save: switching on again asks.
    musicStatus = MusicAuthorizationStatus::denied;
    calendarStatus = CalendarAuthorizationStatus::fullAccess;
    // With both answers given, a second save asks neither the fakes nor the ask-again callback,
    // yet still tests the connection and reports success.
    s.saveButton()->click();
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(askedMusicAgain, 0);
    EXPECT_EQ(music->accessRequests, 1);
    EXPECT_EQ(calendar->accessRequests, 1);
    EXPECT_EQ(savedDetails.size(), 2);
}

TEST_F(SettingsWindowTest, UntickingEveryAccessoryReachesThePetBeforeTheTestEnds) {
    useLoopbackOllama();
    // The tag list is answered 300 ms late, so the connection test is still running when the
    // checks after the click run.
    LoopbackServer::Reply slow = LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
    slow.delay = 300ms;
    server.script("/api/tags", {slow});
    store(PetAppearance(PetAppearance::Color::pink, {PetAppearance::Accessory::bow, PetAppearance::Accessory::star},
                        PetAppearance::Style::smooth));
    auto &s = make();
    controller->show();
    EXPECT_TRUE(s.accessoryButton(PetAppearance::Accessory::bow)->isChecked());
    EXPECT_FALSE(s.accessoryButton(PetAppearance::Accessory::collar)->isChecked());
    EXPECT_TRUE(s.accessoryButton(PetAppearance::Accessory::star)->isChecked());
    // Index 2 in the colour menu is pink, the stored colour.
    EXPECT_EQ(s.petColor()->currentIndex(), 2);

    for (auto a : PetAppearance::allAccessories()) s.accessoryButton(a)->setChecked(false);
    // Index 3 is mint, and style index 1 is the pixel style.
    s.petColor()->setCurrentIndex(3);
    s.petStyle()->setCurrentIndex(1);
    s.saveButton()->click();

    const PetAppearance expected(PetAppearance::Color::mint, {}, PetAppearance::Style::tamagotchi);
    // The appearance was stored and announced exactly once, during the Save click, while the
    // disabled Save button still shows the test running.
    ASSERT_EQ(appearanceChanges.size(), 1);
    EXPECT_EQ(appearanceChanges.first(), expected);
    EXPECT_EQ(engine->settings().appearance(), expected);
    EXPECT_EQ(AppSettings().appearance(), expected);
    EXPECT_FALSE(s.saveButton()->isEnabled()); // the test is still running
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(s.status()->text(), QStringLiteral("Connected · llama3.2:latest · v1.4"));
}

TEST_F(SettingsWindowTest, ShowAsksForCalendarAccessWhenNeverAsked) {
    // Calendar is on in the stored settings; with access already full, the first show asks
    // nothing.
    store(IntegrationSettings{true, true, false});
    calendarStatus = CalendarAuthorizationStatus::fullAccess;
    auto &s = make();
    controller->show();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(calendar->accessRequests, 0);

    // Once the status reads not determined again, showing the hidden window asks; a second show
    // while that request is open adds none.
    calendarStatus = CalendarAuthorizationStatus::notDetermined;
    s.hide();
    controller->show();
    controller->show(); // a second show while the question is open asks nothing more
    EXPECT_EQ(calendar->accessRequests, 1);
    EXPECT_EQ(s.status()->text(), QStringLiteral("Requesting Calendar access…"));
    ASSERT_TRUE(spinUntil([&] { return s.calendarEnabled()->isEnabled(); }));
    EXPECT_EQ(s.status()->text(), QStringLiteral("Apple Calendar access allowed"));
}

TEST_F(SettingsWindowTest, ShowDropsUnsavedEdits) {
    auto &s = make();
    controller->show();
    s.gatewayModel()->setText(QStringLiteral("unsaved/model"));
    s.close();
    EXPECT_FALSE(s.isVisible());
    // show() reloads the fields from the stored settings, so text typed before closing gives way
    // to the stored default model.
    controller->show();
    EXPECT_EQ(s.gatewayModel()->text(), QStringLiteral("google/gemini-3.5-flash-lite"));
}

TEST_F(SettingsWindowTest, ChoosingAFolderStoresItWithoutBlocking) {
    auto &s = make();
    // folderButton returns null where the integrations use the system apps, and the test is
    // skipped there.
    QPushButton *choose = s.folderButton(SettingsWindowView::Integration::music);
    if (!choose) GTEST_SKIP() << "this platform uses the Apple apps, not folders";
    controller->show();
    choose->click(); // returns at once: the dialog is open, not run
    // The file dialog is a child of the window and is found by type; emitting fileSelected acts as
    // the user picking the folder.
    auto *dialog = s.findChild<QFileDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    const QString folder = dir.filePath(QStringLiteral("Tunes"));
    Q_EMIT dialog->fileSelected(folder);
    EXPECT_EQ(s.musicPermission()->toolTip(), QStringLiteral("Folder: ") + folder);
    EXPECT_FALSE(UserDefaults::standard().string(QStringLiteral("musicFolder"))); // like every other control
    // The dialog is closed before saving, and the folder picked earlier is what the save stores.
    dialog->reject();
    s.saveButton()->click();
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("musicFolder")), folder);
    ASSERT_TRUE(waitForSave());
}

TEST_F(SettingsWindowTest, IntegrationRowsSpeakThePlatformsWords) {
    struct Row {
        Platform platform;
        QStringList names;
        QString notesPermission;
    };
    const std::vector<Row> rows = {
        {Platform::macOS,
         {QStringLiteral("Apple Notes"), QStringLiteral("Apple Calendar"), QStringLiteral("Apple Music")},
         QStringLiteral("Permission requested on first use")},
        {Platform::linuxDesktop,
         {QStringLiteral("Notes"), QStringLiteral("Calendar"), QStringLiteral("Music")},
         QStringLiteral("No permission needed")},
    };
    for (const auto &row : rows) {
        // The window is rebuilt after each platform change, so its texts use that platform's
        // words.
        SCOPED_TRACE(int(row.platform));
        Wording::setCurrentForTesting(row.platform);
        controller.reset();
        auto &s = make();
        QStringList shown;
        for (const QLabel *label : s.findChildren<QLabel *>()) shown.append(label->text());
        const QCheckBox *toggles[] = {s.notesEnabled(), s.calendarEnabled(), s.musicEnabled()};
        // Each integration name must appear on some label and must be the accessible name of its
        // switch, in notes, calendar, music order.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(shown.contains(row.names[i])) << row.names[i].toStdString();
            EXPECT_EQ(toggles[i]->accessibleName(), row.names[i]);
        }
        EXPECT_EQ(s.notesPermission()->text(), row.notesPermission);
    }
}

TEST_F(SettingsWindowTest, EachIntegrationShowsItsFolder) {
    if (!SettingsWindowView::integrationsUseFolders) GTEST_SKIP() << "this platform uses the Apple apps, not folders";
    Wording::setCurrentForTesting(Platform::linuxDesktop);
    // An absolute folder is shown as stored. A relative one is resolved from the home directory
    // and shown with ~, with its full path in the tooltip. Notes has no stored folder and shows
    // ~/Notes.
    const QString calendars = dir.filePath(QStringLiteral("calendars"));
    UserDefaults::standard().setString(SettingsKey::calendarsFolder, calendars);
    UserDefaults::standard().setString(SettingsKey::musicFolder, QStringLiteral("Tunes")); // from $HOME
    auto &s = make();
    using I = SettingsWindowView::Integration;
    EXPECT_EQ(s.folderLabel(I::notes)->text(), QStringLiteral("Folder: ~/Notes"));
    EXPECT_EQ(s.folderLabel(I::calendar)->text(), QStringLiteral("Folder: ") + calendars);
    EXPECT_EQ(s.folderLabel(I::music)->text(), QStringLiteral("Folder: ~/Tunes"));
    EXPECT_EQ(s.folderLabel(I::music)->toolTip(), QDir::homePath() + QStringLiteral("/Tunes"));

    controller->show();
    s.folderButton(I::notes)->click();
    auto *dialog = s.findChild<QFileDialog *>();
    ASSERT_NE(dialog, nullptr);
    Q_EMIT dialog->fileSelected(dir.filePath(QStringLiteral("Jottings")));
    // Choosing a folder updates its label before any save.
    EXPECT_EQ(s.folderLabel(I::notes)->text(), QStringLiteral("Folder: ") + dir.filePath(QStringLiteral("Jottings")));
    dialog->reject();
}

TEST_F(SettingsWindowTest, LinuxStatusTextsNameNoAppleAppOrSystemSettings) {
    Wording::setCurrentForTesting(Platform::linuxDesktop);
    struct Row {
        const char *name;
        std::variant<bool, QString> answer;
        QString status;
    };
    // The Linux texts name neither the Apple apps nor System Settings; a refusal points to
    // switching on again.
    const std::vector<Row> rows = {
        {"granted", true, QStringLiteral("Calendar access allowed")},
        {"refused", false, QStringLiteral("Calendar access wasn’t granted — switch it on to ask again")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        store(IntegrationSettings{true, false, false});
        calendar->accessAnswer = row.answer;
        controller.reset();
        auto &s = make();
        s.calendarEnabled()->click();
        ASSERT_TRUE(spinUntil([&] { return s.calendarEnabled()->isEnabled(); }));
        EXPECT_EQ(s.status()->text(), row.status);
        if (s.calendarEnabled()->isChecked()) s.calendarEnabled()->click(); // a refusal already turned it off
        EXPECT_FALSE(s.calendarEnabled()->isChecked());
        // Both rows hold a bool answer, so std::get cannot throw; only after a grant does the test
        // switch calendar off itself, which brings its own status.
        if (std::get<bool>(row.answer)) {
            EXPECT_EQ(s.status()->text(), QStringLiteral("Calendar is off"));
        }
    }
}

TEST_F(SettingsWindowTest, AfterARefusalSavesAskNoMoreAndSwitchingOnAsksAgain) {
    Wording::setCurrentForTesting(Platform::linuxDesktop);
    useLoopbackOllama();
    store(IntegrationSettings{true, true, false});
    // A stored denial shows "Not allowed"; the two saves below ask neither the calendar nor the
    // ask-again callback, and both connection tests succeed.
    calendarStatus = CalendarAuthorizationStatus::denied;
    auto &s = make();
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Not allowed"));
    s.saveButton()->click();
    ASSERT_TRUE(waitForSave());
    s.saveButton()->click();
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(askedAgain, 0);
    EXPECT_EQ(calendar->accessRequests, 0);
    EXPECT_EQ(s.status()->text(), QStringLiteral("Connected · llama3.2:latest · v1.4"));

    // Off and on again: the question is asked afresh, once; refused, the switch goes back off.
    askAgainGrants = false;
    s.calendarEnabled()->click();
    s.calendarEnabled()->click();
    // The callback was asked once and refused, which unticked the box; the save after that asks
    // nothing and stores calendar off.
    ASSERT_TRUE(spinUntil([&] { return s.calendarEnabled()->isEnabled(); }));
    EXPECT_EQ(askedAgain, 1);
    EXPECT_FALSE(s.calendarEnabled()->isChecked());
    EXPECT_EQ(s.calendarPermission()->text(), QStringLiteral("Off"));
    s.saveButton()->click();
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(askedAgain, 1);
    EXPECT_FALSE(AppSettings().integrations().calendarEnabled);
    // Three successful saves so far, each adding one detail.
    EXPECT_EQ(savedDetails.size(), 3);
}

// Writes a vdir calendar folder with its display name.
void makeCalendar(const QString &root, const QString &folder, const QString &name) {
    // An ASSERT in a void helper returns only from the helper; the calling test is marked failed
    // but carries on.
    ASSERT_TRUE(QDir().mkpath(root + u'/' + folder));
    QFile file(root + u'/' + folder + QStringLiteral("/displayname"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The display name is written with a trailing newline.
    file.write(name.toUtf8() + '\n');
}

TEST_F(SettingsWindowTest, ChosenCalendarReceivesTheNextNewEvent) {
    if (!SettingsWindowView::integrationsUseFolders) GTEST_SKIP() << "this platform uses the Apple apps, not folders";
    const QString root = dir.filePath(QStringLiteral("calendars"));
    makeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
    makeCalendar(root, QStringLiteral("work"), QStringLiteral("Work"));
    UserDefaults::standard().setString(SettingsKey::calendarsFolder, root);
    UserDefaults::standard().setString(SettingsKey::calendarAuthorization,
                                       calendarAuthorizationRawValue(CalendarAuthorizationStatus::fullAccess));
    auto &s = make();
    QComboBox *menu = s.defaultCalendar();
    ASSERT_NE(menu, nullptr);
    // The menu is filled in the background, so the test waits for "Automatic" plus the two
    // calendars.
    ASSERT_TRUE(spinUntil([&] { return menu->count() == 3; })); // listed off the main thread
    EXPECT_EQ(menu->itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(menu->itemText(1), QStringLiteral("Home"));
    EXPECT_EQ(menu->itemText(2), QStringLiteral("Work"));
    EXPECT_EQ(menu->currentIndex(), 0);

    // Choosing Work stores the folder name, not the display name.
    menu->setCurrentIndex(2);
    s.saveButton()->click();
    EXPECT_EQ(UserDefaults::standard().string(SettingsKey::defaultCalendar), QStringLiteral("work"));
    ASSERT_TRUE(waitForSave());

    // A store created after the save writes the new event into the chosen folder and leaves the
    // other empty.
    StoreCalendarTool tool(std::make_shared<VdirCalendarStore>());
    await(tool.create(QStringLiteral("Vet"), QStringLiteral("2026-12-14T10:00:00Z"),
                      QStringLiteral("2026-12-14T11:00:00Z"), std::nullopt, std::nullopt));
    EXPECT_EQ(QDir(root + QStringLiteral("/work")).entryList({QStringLiteral("*.ics")}).size(), 1);
    EXPECT_TRUE(QDir(root + QStringLiteral("/home")).entryList({QStringLiteral("*.ics")}).isEmpty());

    // Shown again, the stored choice is selected; back to "Automatic" forgets it.
    controller->show();
    // On show, the list is rebuilt and the stored choice, index 2, is selected again; going back
    // to Automatic removes the key.
    ASSERT_TRUE(spinUntil([&] { return menu->count() == 3 && menu->currentIndex() == 2; }));
    menu->setCurrentIndex(0);
    s.saveButton()->click();
    EXPECT_FALSE(UserDefaults::standard().string(SettingsKey::defaultCalendar).has_value());
    ASSERT_TRUE(waitForSave());
}

TEST_F(SettingsWindowTest, AStoredCalendarThatIsNotFoundIsKept) {
    if (!SettingsWindowView::integrationsUseFolders) GTEST_SKIP() << "this platform uses the Apple apps, not folders";
    const QString root = dir.filePath(QStringLiteral("calendars"));
    makeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
    UserDefaults::standard().setString(SettingsKey::calendarsFolder, root);
    // The stored name matches no folder under the calendars root.
    UserDefaults::standard().setString(SettingsKey::defaultCalendar, QStringLiteral("Gone"));
    auto &s = make();
    QComboBox *menu = s.defaultCalendar();
    ASSERT_TRUE(spinUntil([&] { return menu->findText(QStringLiteral("Home")) >= 0; }));
    // An unmatched stored choice is shown with a "(not found)" suffix and saved back unchanged
    // instead of becoming Automatic.
    EXPECT_EQ(menu->currentText(), QStringLiteral("Gone (not found)"));
    s.saveButton()->click();
    EXPECT_EQ(UserDefaults::standard().string(SettingsKey::defaultCalendar), QStringLiteral("Gone"));
    ASSERT_TRUE(waitForSave());
}

} // namespace

TEST_F(SettingsWindowTest, GatewayKeyAndAddressRowsFollowTheProvider) {
    auto &s = make();
    // By default the gateway address is preset, the key field is masked and empty, and Remove is
    // disabled with no stored key; choosing local Ollama disables both rows.
    EXPECT_EQ(s.gatewayURL()->text(), QStringLiteral("https://ai-gateway.vercel.sh/v1"));
    EXPECT_EQ(s.apiKey()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(s.apiKey()->text(), QString());
    EXPECT_FALSE(s.removeKeyButton()->isEnabled());
    EXPECT_TRUE(s.gatewayURL()->isEnabled());
    EXPECT_TRUE(s.apiKey()->isEnabled());
    s.provider()->setCurrentIndex(1);
    EXPECT_FALSE(s.gatewayURL()->isEnabled());
    EXPECT_FALSE(s.apiKey()->isEnabled());
}

TEST_F(SettingsWindowTest, ABadGatewayURLIsRefusedBeforeAnythingIsSaved) {
    struct Row {
        QString url;
        QString status;
    };
    const QString notAnAddress =
        QStringLiteral("The Gateway URL must be a web address like https://ai-gateway.vercel.sh/v1.");
    const QString notSafe = QStringLiteral(
        "The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).");
    // The first three are not web addresses at all; the last is one, but uses plain http to a
    // remote host.
    const std::vector<Row> rows = {
        {QStringLiteral("ai-gateway.vercel.sh/v1"), notAnAddress},
        {QStringLiteral("https://"), notAnAddress},
        {QStringLiteral("ftp://example.com/v1"), notAnAddress},
        {QStringLiteral("http://gateway.example.com/v1"), notSafe},
    };
    auto &s = make();
    for (const Row &row : rows) {
        s.gatewayURL()->setText(row.url);
        s.apiKey()->setText(QStringLiteral("typed-key"));
        s.saveButton()->click();
        // Each refusal comes before saving: the button stays enabled, the typed key stays in its
        // field, no settings or key are stored, and no request reaches the server.
        EXPECT_EQ(s.status()->text(), row.status) << row.url.toStdString();
        EXPECT_TRUE(s.saveButton()->isEnabled());
        EXPECT_EQ(s.apiKey()->text(), QStringLiteral("typed-key")); // nothing taken yet
        EXPECT_FALSE(UserDefaults::standard().data(SettingsKey::modelSettings)) << row.url.toStdString();
        EXPECT_FALSE(engine->models().credentials()->hasUserKey());
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SettingsWindowTest, AKeyTypedAndSavedGoesToTheKeyringAndIsUsedAtOnce) {
    // With a keyring, make() creates GatewayCredentials, so a typed key goes there.
    keyring = std::make_shared<MemorySecretStore>();
    server.route("/v1/chat/completions", [](const LoopbackServer::Request &) {
        return LoopbackServer::json(fixture(QStringLiteral("wire/openai-chat-reply.json")));
    });
    auto &s = make();
    EXPECT_EQ(s.apiKey()->placeholderText(), QStringLiteral("Paste your gateway key"));
    const QString address = server.url().toString() + QStringLiteral("/v1");
    s.gatewayURL()->setText(address);
    // The key is typed with spaces around it; it leaves the field during the click and is sent and
    // stored trimmed.
    s.apiKey()->setText(QStringLiteral(" sk-mine-42 "));
    s.saveButton()->click();
    EXPECT_EQ(s.apiKey()->text(), QString()); // out of the widget at once
    ASSERT_TRUE(waitForSave());
    EXPECT_EQ(s.status()->text(), QStringLiteral("Connected · google/gemini-3.5-flash-lite · v1.4"));
    ASSERT_EQ(server.requests("/v1/chat/completions").size(), 1u);
    EXPECT_EQ(server.requests("/v1/chat/completions")[0].header("Authorization"), "Bearer sk-mine-42");
    EXPECT_EQ(keyring->secrets.value(GatewayCredentials::keyName), QStringLiteral("sk-mine-42"));
    EXPECT_EQ(AppSettings().gatewayBaseURL(), address);
    EXPECT_EQ(s.authentication()->text(), QStringLiteral("Your key, from the keyring"));
    EXPECT_EQ(s.apiKey()->placeholderText(), QStringLiteral("Stored in the keyring"));
    // The defaults file on disk must not contain the key.
    QFile file(dir.filePath(QStringLiteral("defaults.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("sk-mine-42"));

    // Shown again, the window never holds the key; Remove brings the deployment's key back.
    controller->show();
    EXPECT_EQ(s.apiKey()->text(), QString());
    EXPECT_EQ(s.gatewayURL()->text(), address);
    ASSERT_TRUE(s.removeKeyButton()->isEnabled());
    s.removeKeyButton()->click();
    // Removal finishes asynchronously, so the test waits for the keyring entry to go before it
    // checks the labels and credentials.
    ASSERT_TRUE(spinUntil([&] { return !keyring->secrets.contains(GatewayCredentials::keyName); }, 5000));
    EXPECT_TRUE(s.authentication()->text().startsWith(QStringLiteral("No gateway key configured.")));
    EXPECT_FALSE(s.removeKeyButton()->isEnabled());
    EXPECT_EQ(engine->models().credentials()->apiKey(), std::nullopt);
}

namespace {

// Lets pending layout requests run: no time passes, only posted events.
void settleLayouts() {
    // Several rounds are run, because laying out one widget can post a further layout request,
    // such as a parent resizing after a wrapped label's height changed.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Every text shows whole: each label got the height it needs for its width, and one that ends
// in "…" carries its whole text as tooltip; fields, menus and buttons got their full height.
void expectEveryTextFits(SettingsWindowView &s, const char *when) {
    SCOPED_TRACE(when);
    for (QLabel *label : s.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&s) || label->text().isEmpty()) continue;
        const std::string name = (label->objectName() + u' ' + label->text().left(40)).toStdString();
        // A wrapped label needs the height its text takes at its current width; any other label
        // needs its size hint's height.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << name;
        // Unwrapped, the whole text must fit; wrapped, its longest word.
        int widest = 0;
        // A wrapped label can break only at spaces, so its widest word must fit; the long
        // identifier without spaces, if wider than the label, must bring a tooltip and an
        // accessible description.
        for (const QString &word : label->wordWrap() ? label->text().split(u' ') : QStringList{label->text()})
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
        const bool cut = widest > label->contentsRect().width();
        if (cut) {
            EXPECT_FALSE(label->toolTip().isEmpty()) << name;
            EXPECT_FALSE(label->accessibleDescription().isEmpty()) << name;
        }
    }
    QList<QWidget *> controls;
    for (QWidget *w : s.findChildren<QLineEdit *>()) controls.append(w);
    for (QWidget *w : s.findChildren<QComboBox *>()) controls.append(w);
    for (QWidget *w : s.findChildren<QCheckBox *>()) controls.append(w);
    for (QWidget *w : s.findChildren<QPushButton *>()) controls.append(w);
    for (QWidget *control : controls) {
        if (control->isVisibleTo(&s)) {
            EXPECT_GE(control->height(), control->sizeHint().height()) << control->objectName().toStdString();
        }
    }
    // A field's hint ends in "…" when it is longer than the field.
    for (QLineEdit *field : s.findChildren<QLineEdit *>()) {
        // 12 pixels are set aside for the frame and text margins; a placeholder wider than what
        // remains must be repeated as the tooltip.
        const int room = field->width() - 12; // the frame and text margins
        if (field->fontMetrics().horizontalAdvance(field->placeholderText()) > room) {
            EXPECT_EQ(field->toolTip(), field->placeholderText()) << field->objectName().toStdString();
        }
    }
    // The window must fit within the smaller of maximumRoom and the screen's available area.
    const QSize room = SettingsWindowView::maximumRoom.boundedTo(s.screen()->availableGeometry().size());
    EXPECT_LE(s.width(), room.width());
    EXPECT_LE(s.height(), room.height());
}

TEST_F(SettingsWindowTest, TextsFitTheirRows) {
    // The same test also runs in a child process at scale 2; the environment variable tells the
    // child to check its pixel ratio and not to start a child of its own.
    const bool child = qEnvironmentVariableIsSet("MIZZPET_SETTINGS_SCALED_CHILD");
    Wording::setCurrentForTesting(Platform::linuxDesktop);
    // A deep notes folder gives the folder label a path longer than its row.
    UserDefaults::standard().setString(SettingsKey::notesFolder,
                                       dir.filePath(QStringLiteral("a/rather/deep/folder/of/notes/kept/by/someone/"
                                                                   "who/likes/folders/inside/folders/inside/folders")));
    auto &s = make();
    controller->show();
    if (child) {
        EXPECT_EQ(s.devicePixelRatio(), 2.0);
    }
    // A success status, the refusal message, a long sentence with tall and deep glyphs, and one
    // unbroken word; each is shown in turn, and every text is checked after the layouts settle.
    const QString texts[] = {
        QStringLiteral("Connected · google/gemini-3.5-flash-lite · v1.4"),
        QStringLiteral("Calendar access was not granted. Enable it in System Settings > Privacy & Security > "
                       "Calendars."),
        QStringLiteral("The gateway answered 429: quota exceeded for the day; the limit resets at midnight UTC. "
                       "Upgrade the plan or wait, then try again — typography: qypjg Ågström gateway key."),
        QStringLiteral("Supercalifragilisticexpialidocious-unbroken-error-identifier-without-any-space-at-all-in-it"),
    };
    for (const QString &text : texts) {
        s.showStatus(text);
        // The authentication row shows only the window's own sentences, which wrap at spaces.
        if (text.contains(u' ')) s.authentication()->setText(text);
        settleLayouts();
        expectEveryTextFits(s, qPrintable(text.left(30)));
    }
    if (child) return;

    // Twice the device pixels: the same rows, in a program of its own.
    QProcess scaled;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.insert(QStringLiteral("MIZZPET_SETTINGS_SCALED_CHILD"), QStringLiteral("1"));
    scaled.setProcessEnvironment(env);
    scaled.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same test binary, limited to this test, with the scaled environment.
    scaled.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SettingsWindowTest.TextsFitTheirRows")});
    ASSERT_TRUE(::spinUntil([&] { return scaled.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(scaled.exitStatus(), QProcess::NormalExit);
    // A failure in the child shows up here together with its merged output.
    EXPECT_EQ(scaled.exitCode(), 0) << scaled.readAll().toStdString();
}

TEST_F(SettingsWindowTest, EscapeDiscardsEveryUnsavedChangeAndSaysSo) {
    ASSERT_TRUE(Autostart::setEnabled(false, QString()));
    // Music grants when asked, so after Escape its row can read "Off" only because the switch was
    // taken back.
    music->accessAnswer = true;
    struct Row {
        const char *name;
        std::function<void(SettingsWindowView &)> edit;
    };
    // The first row edits nothing, so hasUnsavedChanges must be false and no "Changes discarded"
    // is shown.
    const std::vector<Row> rows = {
        {"nothing", {}},
        {"gateway model", [](SettingsWindowView &s) { s.gatewayModel()->setText(QStringLiteral("openai/gpt-5")); }},
        {"brain", [](SettingsWindowView &s) { s.provider()->setCurrentIndex(1); }},
        {"colour", [](SettingsWindowView &s) { s.petColor()->setCurrentIndex(4); }},
        {"accessory", [](SettingsWindowView &s) { s.accessoryButton(PetAppearance::Accessory::star)->click(); }},
        {"style", [](SettingsWindowView &s) { s.petStyle()->setCurrentIndex(1); }},
        {"notes switch", [](SettingsWindowView &s) { s.notesEnabled()->click(); }},
        {"music switch", [](SettingsWindowView &s) { s.musicEnabled()->click(); }},
        {"start at login", [](SettingsWindowView &s) { s.startAtLogin()->click(); }},
        {"typed key", [](SettingsWindowView &s) { s.apiKey()->setText(QStringLiteral("typed-key")); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        controller.reset();
        auto &s = make();
        controller->show();
        if (row.edit) row.edit(s);
        EXPECT_EQ(controller->hasUnsavedChanges(), bool(row.edit));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape closes the window and drops each edit; every stored value stays at its default,
        // with no appearance stored and no autostart entry.
        QApplication::sendEvent(&s, &escape);
        EXPECT_FALSE(s.isVisible());
        EXPECT_FALSE(controller->hasUnsavedChanges());
        EXPECT_EQ(s.status()->text() == QStringLiteral("Changes discarded"), bool(row.edit));
        EXPECT_EQ(AppSettings().model(), ModelSettings());
        EXPECT_EQ(AppSettings().integrations(), IntegrationSettings());
        EXPECT_EQ(AppSettings().appearance(), PetAppearance());
        EXPECT_FALSE(Autostart::isEnabled());
        EXPECT_TRUE(appearanceChanges.isEmpty());
        EXPECT_EQ(s.musicPermission()->text(), QStringLiteral("Off"));
        EXPECT_TRUE(s.apiKey()->text().isEmpty());
    }
}

TEST_F(SettingsWindowTest, ThePetShowsTheLookBeingChosenUntilItIsSavedOrDiscarded) {
    const PetAppearance stored(PetAppearance::Color::pink, {PetAppearance::Accessory::bow},
                               PetAppearance::Style::smooth);
    store(stored);
    // The stored look is written before make(), so the window opens with it and show() previews
    // nothing.
    auto &s = make();
    QList<PetAppearance> previews;
    QObject::connect(controller.get(), &SettingsWindowController::appearancePreviewed,
                     [&](const PetAppearance &a) { previews.append(a); });
    controller->show();
    EXPECT_TRUE(previews.isEmpty());

    s.petColor()->setCurrentIndex(3);
    s.accessoryButton(PetAppearance::Accessory::star)->click();
    const PetAppearance chosen(PetAppearance::Color::mint,
                               {PetAppearance::Accessory::bow, PetAppearance::Accessory::star},
                               PetAppearance::Style::smooth);
    // One preview per edit, the colour and then the accessory; closing without saving previews the
    // stored look again, the third preview.
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews.last(), chosen);
    EXPECT_TRUE(appearanceChanges.isEmpty()); // nothing stored yet
    s.reject();                               // the close button, like Escape
    ASSERT_EQ(previews.size(), 3);
    EXPECT_EQ(previews.last(), stored);
    EXPECT_EQ(AppSettings().appearance(), stored);

    controller->show();
    // After show(), the style edit is the fourth preview; once it is saved, closing adds no
    // preview and shows no discard message.
    s.petStyle()->setCurrentIndex(1);
    s.saveButton()->click();
    const PetAppearance saved(PetAppearance::Color::pink, {PetAppearance::Accessory::bow},
                              PetAppearance::Style::tamagotchi);
    EXPECT_EQ(appearanceChanges, QList<PetAppearance>{saved});
    ASSERT_TRUE(waitForSave());
    s.reject();
    EXPECT_EQ(previews.size(), 4); // the saved look needs no taking back
    EXPECT_NE(s.status()->text(), QStringLiteral("Changes discarded"));
}

TEST_F(SettingsWindowTest, SwitchingMusicOnAsksAtOnceAndARefusalTurnsItBackOff) {
    struct Row {
        const char *name;
        MusicAuthorizationStatus before;
        bool answer;
        QString status;
        int requests, askedAgain;
        bool onAfter;
    };
    // As with the calendar: a new question goes to the fake music library, a stored denial goes to
    // the ask-again callback, and a refusal unticks the switch.
    const std::vector<Row> rows = {
        {"granted", MusicAuthorizationStatus::notDetermined, true, QStringLiteral("Apple Music access allowed"), 1, 0,
         true},
        {"refused", MusicAuthorizationStatus::notDetermined, false,
         QStringLiteral("Music access wasn’t granted — check System Settings"), 1, 0, false},
        {"refused earlier: asked again", MusicAuthorizationStatus::denied, false,
         QStringLiteral("Apple Music access allowed"), 0, 1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        musicStatus = row.before;
        music->accessAnswer = row.answer;
        music->accessRequests = 0;
        askedMusicAgain = 0;
        controller.reset();
        auto &s = make();
        // Music is off by default, so its row starts as "Off".
        EXPECT_EQ(s.musicPermission()->text(), QStringLiteral("Off"));
        s.musicEnabled()->click();
        ASSERT_TRUE(spinUntil([&] { return s.musicEnabled()->isEnabled(); }));
        EXPECT_EQ(s.status()->text(), row.status);
        EXPECT_EQ(music->accessRequests, row.requests);
        EXPECT_EQ(askedMusicAgain, row.askedAgain);
        EXPECT_EQ(s.musicEnabled()->isChecked(), row.onAfter);
        // Never "Off" beside a ticked box.
        EXPECT_EQ(s.musicPermission()->text() == QStringLiteral("Off"), !row.onAfter);
        EXPECT_FALSE(AppSettings().integrations().appleMusicEnabled); // stored by a save
    }
}

TEST_F(SettingsWindowTest, ShowGatewayKeyPutsTheKeyboardInTheKeyField) {
    useLoopbackOllama();
    auto &s = make();
    EXPECT_FALSE(s.apiKey()->isEnabled()); // the stored brain is local
    // showGatewayKey shows the window, selects the gateway provider so the key field is enabled,
    // and gives that field focus.
    controller->showGatewayKey();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(ModelProvider::allCases().value(s.provider()->currentIndex()), ModelProviderKind::vercelGateway);
    EXPECT_TRUE(s.apiKey()->isEnabled());
    EXPECT_EQ(s.focusWidget(), s.apiKey());

    // Already open: what was typed stays.
    s.gatewayModel()->setText(QStringLiteral("openai/gpt-5-mini"));
    s.gatewayModel()->setFocus();
    // Calling it again while the window is open keeps the typed model and moves focus back to the
    // key field.
    controller->showGatewayKey();
    EXPECT_EQ(s.gatewayModel()->text(), QStringLiteral("openai/gpt-5-mini"));
    EXPECT_EQ(s.focusWidget(), s.apiKey());
}

} // namespace
