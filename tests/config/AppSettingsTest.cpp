/*
 * Tests how AppSettings keeps the app's choices in the standard UserDefaults store: model provider
 * settings, integration switches, pet appearance, folders, access answers, language, reminders,
 * the gateway address and pet placement. Every test runs on a fixture that installs a fresh
 * INI-backed store in a temporary directory, so a new AppSettings sees only what that test wrote.
 * Tests either write raw bytes straight into the store and check what a fresh AppSettings reads,
 * or call setters and then inspect the stored bytes and the signals emitted. Unusable stored
 * fields fall back to their defaults.
 */
#include "config/AppSettings.h"
#include "model/JSONValue.h"
#include "model/PetAppearance.h"
#include "model/Settings.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
// Every test gets its own settings file.
class StoreTest : public ::testing::Test {
protected:
    // ASSERT_TRUE ends the test if the temporary directory could not be created. The store is
    // replaced before any AppSettings is built, because AppSettings reads
    // UserDefaults::standard().
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UserDefaults::setStandard(
            std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
    }
    // Clearing the standard store keeps later code from reaching a file inside the directory that
    // QTemporaryDir deletes along with the fixture.
    void TearDown() override { UserDefaults::setStandard(nullptr); }
    static UserDefaults &store() { return UserDefaults::standard(); }
    // Dereferences data(key) without checking it, so call it only for a key the test has already
    // written. It parses those raw bytes as JSON.
    static JSONValue stored(const QString &key) { return JSONValue::fromJson(*store().data(key)); }
    QTemporaryDir dir;
};

using ModelSettingsTest = StoreTest;
using IntegrationSettingsTest = StoreTest;
using PetAppearanceTest = StoreTest;

// Value-initialized ModelSettings, used as the expected result when a whole stored record cannot
// be used.
const ModelSettings defaults{};
} // namespace

// Reading from an empty store returns the defaults but does not write them back, so the
// modelSettings key stays absent.
TEST_F(ModelSettingsTest, EmptyStoreGivesDefaultsAndWritesNothing) {
    const ModelSettings s = AppSettings().model();
    EXPECT_EQ(s.provider, ModelProviderKind::vercelGateway);
    EXPECT_EQ(s.gatewayModel, QStringLiteral("google/gemini-3.5-flash-lite"));
    EXPECT_EQ(s.ollamaModel, QString());
    EXPECT_EQ(s.ollamaEndpoint, QStringLiteral("http://127.0.0.1:11434"));
    EXPECT_FALSE(store().data(QStringLiteral("modelSettings")));
}

// The round trip also checks the stored form: the provider is saved by its enum name, and the
// object has exactly four keys.
TEST_F(ModelSettingsTest, SaveAndLoadRoundTrip) {
    const ModelSettings s{ModelProviderKind::localOllama, QStringLiteral("openai/gpt-5"), QStringLiteral("qwen3:4b"),
                          QStringLiteral("http://10.0.0.2:11434")};
    AppSettings().setModel(s);
    EXPECT_EQ(AppSettings().model(), s);
    const JSONValue json = stored(QStringLiteral("modelSettings"));
    EXPECT_EQ(json.asObject().value(QStringLiteral("provider")).asString(), QStringLiteral("localOllama"));
    EXPECT_EQ(json.asObject().size(), 4);
}

// Each retired gateway model id is replaced on read by the current default and written back to the
// store. The other three fields are kept. The capitalised id below does not match, so it is
// returned unchanged.
TEST_F(ModelSettingsTest, RetiredGatewayModelIsMigratedOnceAndSaved) {
    for (const char *retired : {"google/gemini-2.5-flash-lite", "alibaba/qwen3.5-flash"}) {
        const ModelSettings old{ModelProviderKind::localOllama, QString::fromUtf8(retired), QStringLiteral("llama3.2"),
                                QStringLiteral("http://h:1")};
        AppSettings().setModel(old);
        const ModelSettings expected{ModelProviderKind::localOllama, QStringLiteral("google/gemini-3.5-flash-lite"),
                                     QStringLiteral("llama3.2"), QStringLiteral("http://h:1")};
        EXPECT_EQ(AppSettings().model(), expected) << retired;
        EXPECT_EQ(stored(QStringLiteral("modelSettings")).asObject().value(QStringLiteral("gatewayModel")).asString(),
                  QStringLiteral("google/gemini-3.5-flash-lite"));
    }
    // Another letter case is a different identifier.
    const ModelSettings capital{ModelProviderKind::vercelGateway, QStringLiteral("Google/gemini-2.5-flash-lite"),
                                QString(), QStringLiteral("http://127.0.0.1:11434")};
    AppSettings().setModel(capital);
    EXPECT_EQ(AppSettings().model(), capital);
}

// Each row pairs raw stored bytes with the expected read. Fields are judged one by one: a missing
// endpoint takes the default endpoint, the unknown provider "ollama" becomes vercelGateway, a
// number for ollamaModel becomes an empty string, and a null gatewayModel takes the default
// gateway. A top-level array, text that is not JSON, or a string holding a stray byte all give the
// full defaults.
TEST_F(ModelSettingsTest, UnreadableFieldsTakeTheirDefaultsAndTheRecordStaysStored) {
    struct Row {
        const char *stored;
        ModelSettings expected;
    };
    const QString endpoint = ModelSettings::defaultOllamaEndpoint;
    const QString gateway = ModelSettings::defaultGatewayModel;
    const Row rows[] = {
        {R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"m"})",
         {ModelProviderKind::localOllama, QStringLiteral("a/b"), QStringLiteral("m"), endpoint}},
        {R"({"provider":"ollama","gatewayModel":"a/b","ollamaModel":"m","ollamaEndpoint":"http://x"})",
         {ModelProviderKind::vercelGateway, QStringLiteral("a/b"), QStringLiteral("m"), QStringLiteral("http://x")}},
        {R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":5,"ollamaEndpoint":"http://x"})",
         {ModelProviderKind::localOllama, QStringLiteral("a/b"), QString(), QStringLiteral("http://x")}},
        {R"({"provider":"localOllama","gatewayModel":null,"ollamaModel":"m","ollamaEndpoint":"http://x"})",
         {ModelProviderKind::localOllama, gateway, QStringLiteral("m"), QStringLiteral("http://x")}},
        {R"(["localOllama"])", defaults},
        {"not json", defaults},
        {"{\"provider\":\"localOllama\",\"gatewayModel\":\"\xFF\",\"ollamaModel\":\"m\",\"ollamaEndpoint\":\"http://"
         "x\"}",
         defaults},
    };
    for (const Row &row : rows) {
        store().setData(QStringLiteral("modelSettings"), QByteArray(row.stored));
        EXPECT_EQ(AppSettings().model(), row.expected) << row.stored;
        // The stored bytes are unchanged after every read, so a fallback is never written back.
        // The retired-model migration above is different, because it does save.
        EXPECT_EQ(*store().data(QStringLiteral("modelSettings")), QByteArray(row.stored));
    }
    // Unknown extra keys are ignored.
    store().setData(
        QStringLiteral("modelSettings"),
        R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"","ollamaEndpoint":"http://x","new":1})");
    // The extra key "new" does not make the record unreadable.
    EXPECT_EQ(AppSettings().model().provider, ModelProviderKind::localOllama);
}

// By default only the first switch (appleNotesEnabled) is on. In the rows, only real JSON booleans
// are accepted: 1 for calendarEnabled and the string "false" for appleNotesEnabled each take that
// switch's default. Empty bytes give all defaults, and the stored bytes are again left unchanged.
TEST_F(IntegrationSettingsTest, DefaultsSwitchBySwitchReadingAndRoundTrip) {
    EXPECT_EQ(AppSettings().integrations(), (IntegrationSettings{true, false, false}));
    EXPECT_FALSE(store().data(QStringLiteral("integrationSettings")));

    struct Row {
        const char *stored;
        IntegrationSettings expected;
    };
    const Row rows[] = {
        {R"({"appleNotesEnabled":false,"calendarEnabled":true})", {false, true, false}},
        {R"({"appleNotesEnabled":false,"calendarEnabled":1,"appleMusicEnabled":true})", {false, false, true}},
        {R"({"appleNotesEnabled":"false","calendarEnabled":true,"appleMusicEnabled":true})", {true, true, true}},
        {"", {true, false, false}},
    };
    for (const Row &row : rows) {
        store().setData(QStringLiteral("integrationSettings"), QByteArray(row.stored));
        EXPECT_EQ(AppSettings().integrations(), row.expected) << row.stored;
        EXPECT_EQ(*store().data(QStringLiteral("integrationSettings")), QByteArray(row.stored));
    }

    const IntegrationSettings s{false, true, true};
    AppSettings().setIntegrations(s);
    EXPECT_EQ(AppSettings().integrations(), s);
    // Saved switches are written as JSON booleans, not numbers or strings.
    EXPECT_TRUE(
        stored(QStringLiteral("integrationSettings")).asObject().value(QStringLiteral("calendarEnabled")).isBool());
}

// From the rows, the default appearance is sky colour, no accessories and smooth style. The older
// single "accessory" key is used only when "accessories" is absent or null; an empty list takes
// priority over it. Unknown names such as "hat" are skipped. Duplicates are dropped and the first
// occurrence keeps its place, so ["star","bow","star"] reads as star, bow. An unknown colour or
// style ("red", "pixel") takes only its own default.
TEST_F(PetAppearanceTest, LoadsStoredValuesTolerantly) {
    using C = PetAppearance::Color;
    using A = PetAppearance::Accessory;
    using S = PetAppearance::Style;
    EXPECT_EQ(AppSettings().appearance(), PetAppearance());

    struct Row {
        const char *stored;
        PetAppearance expected;
    };
    const Row rows[] = {
        {R"({"accessory":"collar"})", PetAppearance(C::sky, {A::collar}, S::smooth)},
        {R"({"accessory":"hat"})", PetAppearance()},
        {R"({"accessory":7})", PetAppearance()},
        {R"({"accessories":[],"accessory":"bow"})", PetAppearance()},
        {R"({"accessories":null,"accessory":"bow"})", PetAppearance(C::sky, {A::bow}, S::smooth)},
        {R"({"accessories":["star","bow","star"]})", PetAppearance(C::sky, {A::star, A::bow}, S::smooth)},
        {R"({"color":null,"style":null})", PetAppearance()},
        {R"({"color":"charcoal","accessories":["bow"],"style":"tamagotchi"})",
         PetAppearance(C::charcoal, {A::bow}, S::tamagotchi)},
        // An unusable field takes its default; the others keep their stored values.
        {R"({"color":"red","style":"tamagotchi"})", PetAppearance(C::sky, {}, S::tamagotchi)},
        {R"({"color":"Sky"})", PetAppearance()},
        {R"({"accessories":["hat","collar"],"style":"tamagotchi"})", PetAppearance(C::sky, {A::collar}, S::tamagotchi)},
        {R"({"style":"pixel","color":"mint"})", PetAppearance(C::mint, {}, S::smooth)},
        {R"({"color":1})", PetAppearance()},
        {R"({"accessories":"bow"})", PetAppearance()},
        {"[]", PetAppearance()},
        {"{", PetAppearance()},
    };
    // Only the read result is checked here; the stored bytes are not compared.
    for (const Row &row : rows) {
        store().setData(QStringLiteral("petAppearance"), QByteArray(row.stored));
        EXPECT_EQ(AppSettings().appearance(), row.expected) << row.stored;
    }
}

// Saving always writes three keys in the order color, accessories, style.
TEST_F(PetAppearanceTest, SavesInKeyOrderAndComparesAccessoryOrder) {
    using A = PetAppearance::Accessory;
    store().setData(QStringLiteral("petAppearance"), R"({"accessory":"collar"})");
    // Reading the older single-accessory record and saving it again rewrites it in the current
    // three-key form.
    AppSettings().setAppearance(AppSettings().appearance());
    EXPECT_EQ(*store().data(QStringLiteral("petAppearance")),
              QByteArray(R"({"color":"sky","accessories":["collar"],"style":"smooth"})"));

    // The constructor itself removes duplicate accessories: bow, star, bow becomes bow, star.
    const PetAppearance mint(PetAppearance::Color::mint, {A::bow, A::star, A::bow}, PetAppearance::Style::tamagotchi);
    EXPECT_EQ(mint.accessories, (QList<A>{A::bow, A::star}));
    AppSettings().setAppearance(mint);
    EXPECT_EQ(*store().data(QStringLiteral("petAppearance")),
              QByteArray(R"({"color":"mint","accessories":["bow","star"],"style":"tamagotchi"})"));
    EXPECT_EQ(AppSettings().appearance(), mint);
    // Equality depends on accessory order, so bow, star differs from star, bow.
    EXPECT_NE(mint, PetAppearance(PetAppearance::Color::mint, {A::star, A::bow}, PetAppearance::Style::tamagotchi));
}

// Each setter emits its change signal once, carrying the new value. A second AppSettings built
// afterwards reads the same values, which shows they live in the store and not only in the object.
TEST_F(ModelSettingsTest, EveryChangeIsStoredAndAnnounced) {
    AppSettings settings;
    QList<ModelSettings> models;
    QList<IntegrationSettings> switches;
    QList<PetAppearance> looks;
    QObject::connect(&settings, &AppSettings::modelChanged, [&](const ModelSettings &m) { models.append(m); });
    QObject::connect(&settings, &AppSettings::integrationsChanged,
                     [&](const IntegrationSettings &i) { switches.append(i); });
    QObject::connect(&settings, &AppSettings::appearanceChanged, [&](const PetAppearance &a) { looks.append(a); });

    const ModelSettings local{ModelProviderKind::localOllama, ModelSettings::defaultGatewayModel,
                              QStringLiteral("qwen3:4b"), ModelSettings::defaultOllamaEndpoint};
    const PetAppearance pixel(PetAppearance::Color::mint, {}, PetAppearance::Style::tamagotchi);
    settings.setModel(local);
    settings.setIntegrations({false, true, false});
    settings.setAppearance(pixel);

    EXPECT_EQ(models, QList<ModelSettings>{local});
    EXPECT_EQ(switches, (QList<IntegrationSettings>{{false, true, false}}));
    EXPECT_EQ(looks, QList<PetAppearance>{pixel});
    EXPECT_EQ(settings.model(), local);
    // A second owner reading the same store sees the same choices.
    const AppSettings reread;
    EXPECT_EQ(reread.model(), local);
    EXPECT_EQ(reread.integrations(), (IntegrationSettings{false, true, false}));
    EXPECT_EQ(reread.appearance(), pixel);
}

// hasSavedModel is false until a model is saved. Setting an empty gateway address removes the key,
// and it then reads back as nullopt.
TEST_F(ModelSettingsTest, GatewayAddressAndFirstRunMark) {
    AppSettings settings;
    EXPECT_FALSE(settings.hasSavedModel());
    EXPECT_EQ(settings.gatewayBaseURL(), std::nullopt);
    settings.setGatewayBaseURL(QStringLiteral("https://gateway.example.com/v1"));
    EXPECT_EQ(AppSettings().gatewayBaseURL(), QStringLiteral("https://gateway.example.com/v1"));
    settings.setGatewayBaseURL(QString());
    EXPECT_EQ(AppSettings().gatewayBaseURL(), std::nullopt);
    EXPECT_FALSE(store().string(QStringLiteral("gatewayBaseURL")));
    // Any saved model choice, even the defaults, ends the first run.
    settings.setModel(ModelSettings{});
    EXPECT_TRUE(AppSettings().hasSavedModel());
}

// The signals fire in the order the setters are called. No signal is connected for
// setLastAutomaticUpdateCheck. Getters read the store on every call: a direct write to musicFolder
// shows through the existing object.
TEST_F(ModelSettingsTest, FoldersAccessAnswersAndUpdateMarkAreStoredAndAnnounced) {
    AppSettings settings;
    QStringList announced;
    QObject::connect(&settings, &AppSettings::notesFolderChanged, [&](const QString &f) { announced << f; });
    QObject::connect(&settings, &AppSettings::calendarsFolderChanged, [&](const QString &f) { announced << f; });
    QObject::connect(&settings, &AppSettings::musicFolderChanged, [&](const QString &f) { announced << f; });
    QObject::connect(&settings, &AppSettings::defaultCalendarChanged, [&](const QString &c) { announced << c; });
    QObject::connect(&settings, &AppSettings::calendarAuthorizationChanged,
                     [&](const std::optional<QString> &a) { announced << a.value_or(QStringLiteral("-")); });
    QObject::connect(&settings, &AppSettings::musicAuthorizationChanged,
                     [&](const std::optional<QString> &a) { announced << a.value_or(QStringLiteral("-")); });

    EXPECT_EQ(settings.notesFolder(), QString());
    EXPECT_EQ(settings.calendarAuthorization(), std::nullopt);
    EXPECT_EQ(settings.lastAutomaticUpdateCheck(), std::nullopt);
    settings.setNotesFolder(QStringLiteral("Notes/Mine"));
    settings.setCalendarsFolder(QStringLiteral("/srv/calendars"));
    settings.setMusicFolder(QStringLiteral("Tunes"));
    settings.setDefaultCalendar(QStringLiteral("work"));
    settings.setCalendarAuthorization(QStringLiteral("fullAccess"));
    settings.setMusicAuthorization(QStringLiteral("denied"));
    const QDateTime checked(QDate(2026, 12, 1), QTime(9, 0), QTimeZone::utc());
    settings.setLastAutomaticUpdateCheck(checked);
    EXPECT_EQ(announced,
              (QStringList{QStringLiteral("Notes/Mine"), QStringLiteral("/srv/calendars"), QStringLiteral("Tunes"),
                           QStringLiteral("work"), QStringLiteral("fullAccess"), QStringLiteral("denied")}));

    // Stored under the keys the store always used, and seen by a second owner at once.
    EXPECT_EQ(store().string(QStringLiteral("notesFolder")), QStringLiteral("Notes/Mine"));
    EXPECT_EQ(store().string(QStringLiteral("musicAuthorization")), QStringLiteral("denied"));
    const AppSettings other;
    EXPECT_EQ(other.calendarsFolder(), QStringLiteral("/srv/calendars"));
    EXPECT_EQ(other.defaultCalendar(), QStringLiteral("work"));
    EXPECT_EQ(other.lastAutomaticUpdateCheck(), checked);
    // The placement is remembered per screen name with a position. A store that has never held a
    // placement reads back as a default-constructed PetPlacement.
    PetPlacement placement;
    placement.remember(QStringLiteral("HDMI-1"), {40, 60});
    std::optional<PetPlacement> placed;
    QObject::connect(&settings, &AppSettings::petPlacementChanged, [&](const PetPlacement &p) { placed = p; });
    EXPECT_EQ(other.petPlacement(), PetPlacement()) << "a cat never dragged has no place of its own";
    settings.setPetPlacement(placement);
    EXPECT_EQ(placed, placement);
    EXPECT_EQ(other.petPlacement(), placement);
    store().setString(QStringLiteral("musicFolder"), QStringLiteral("Elsewhere"));
    EXPECT_EQ(settings.musicFolder(), QStringLiteral("Elsewhere"));

    // Relative folders are read from $HOME; blank ones are unset.
    EXPECT_EQ(AppSettings::resolvedFolder(settings.notesFolder()), QDir::homePath() + QStringLiteral("/Notes/Mine"));
    EXPECT_EQ(AppSettings::resolvedFolder(QStringLiteral("/srv/../srv/x")), QStringLiteral("/srv/x"));
    EXPECT_EQ(AppSettings::resolvedFolder(QStringLiteral("  ")), std::nullopt);

    // Empty or absent removes the value.
    settings.setDefaultCalendar(QString());
    settings.setCalendarAuthorization(std::nullopt);
    EXPECT_FALSE(store().string(QStringLiteral("defaultCalendar")));
    EXPECT_FALSE(store().string(QStringLiteral("calendarAuthorization")));
    EXPECT_EQ(announced.mid(6), (QStringList{QString(), QStringLiteral("-")}));
}

// Setting the same language twice emits only once, so the announced list holds one "pt_BR".
// Setting an empty code removes the stored key.
TEST_F(ModelSettingsTest, TheLanguageIsStoredAnnouncedOnceAndEmptyFollowsTheDesktop) {
    AppSettings settings;
    QStringList announced;
    QObject::connect(&settings, &AppSettings::languageChanged, [&](const QString &code) { announced << code; });
    EXPECT_EQ(settings.language(), QString());
    settings.setLanguage(QStringLiteral("pt_BR"));
    settings.setLanguage(QStringLiteral("pt_BR")); // the same choice again changes nothing
    EXPECT_EQ(store().string(QStringLiteral("language")), QStringLiteral("pt_BR"));
    EXPECT_EQ(AppSettings().language(), QStringLiteral("pt_BR"));
    settings.setLanguage(QString());
    EXPECT_FALSE(store().string(QStringLiteral("language")));
    EXPECT_EQ(announced, (QStringList{QStringLiteral("pt_BR"), QString()}));
}

// The reminder settings: defaults on an empty store, stored values, unreadable ones, announcements.
TEST_F(ModelSettingsTest, ReminderSettingsDefaultsStoredValuesAndAnnouncements) {
    // Reminder defaults on an empty store: reminders on, remindMe 0, and desktop notifications
    // shown.
    AppSettings settings;
    EXPECT_TRUE(settings.remindersEnabled());
    EXPECT_EQ(settings.remindMe(), 0);
    EXPECT_TRUE(settings.showDesktopNotifications());

    QList<std::optional<int>> announced;
    QObject::connect(&settings, &AppSettings::remindMeChanged, [&](std::optional<int> m) { announced.append(m); });
    // nullopt is stored as the string "never" and read back as nullopt. Each value is announced,
    // including the nullopt.
    settings.setRemindMe(15);
    settings.setRemindMe(std::nullopt);
    EXPECT_EQ(announced, (QList<std::optional<int>>{15, std::nullopt}));
    EXPECT_EQ(*store().string(QStringLiteral("remindMe")), QStringLiteral("never"));
    EXPECT_EQ(AppSettings().remindMe(), std::nullopt);
    // A word, a negative number or an overly large number is not accepted and reads as 0.
    for (const char *unreadable : {"soon", "-5", "99999"}) {
        store().setString(QStringLiteral("remindMe"), QString::fromUtf8(unreadable));
        EXPECT_EQ(AppSettings().remindMe(), 0) << unreadable;
    }

    // Each boolean setter emits its own signal, and a fresh AppSettings reads the saved false
    // values back from the store.
    bool enabled = true, notifications = true;
    QObject::connect(&settings, &AppSettings::remindersEnabledChanged, [&](bool on) { enabled = on; });
    QObject::connect(&settings, &AppSettings::showDesktopNotificationsChanged, [&](bool on) { notifications = on; });
    settings.setRemindersEnabled(false);
    settings.setShowDesktopNotifications(false);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(notifications);
    EXPECT_FALSE(AppSettings().remindersEnabled());
    EXPECT_FALSE(AppSettings().showDesktopNotifications());
}
