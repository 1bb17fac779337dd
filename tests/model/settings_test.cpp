/*
 * Runs ModelSettings, IntegrationSettings and PetAppearance load and save against a real settings
 * file. A fixture swaps the process-wide UserDefaults store for one backed by an ini file in a
 * fresh temporary directory. Tests write raw bytes straight into the store to see how load handles
 * bad or legacy records. They read the bytes back to check what save wrote and that a failed load
 * leaves the record untouched. Model settings also replace retired gateway model ids on load and
 * write the replaced record back.
 */
#include "model/JSONValue.h"
#include "model/PetAppearance.h"
#include "model/Settings.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every test gets its own settings file.
class StoreTest : public ::testing::Test {
protected:
    // Pointing the standard store at a new file in each test's own directory keeps records written
    // by one test out of the next.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UserDefaults::setStandard(std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
    }
    // Clearing the standard store before the fixture and its temporary directory are destroyed
    // means no later code reaches a store whose file is gone.
    void TearDown() override { UserDefaults::setStandard(nullptr); }
    static UserDefaults &store() { return UserDefaults::standard(); }
    // Dereferences the stored bytes directly, so call it only for a key that has already been
    // written.
    static JSONValue stored(const QString &key) { return JSONValue::fromJson(*store().data(key)); }
    QTemporaryDir dir;
};

using ModelSettingsTest = StoreTest;
using IntegrationSettingsTest = StoreTest;
using PetAppearanceTest = StoreTest;

// A value-initialized ModelSettings is the expected result for every unreadable model record.
const ModelSettings defaults{};
} // namespace

TEST(ModelProvider, RawValuesAndTitles) {
    EXPECT_EQ(ModelProvider::allCases(),
              (QList<ModelProviderKind>{ModelProviderKind::vercelGateway, ModelProviderKind::localOllama}));
    EXPECT_EQ(ModelProvider::rawValue(ModelProviderKind::localOllama), QStringLiteral("localOllama"));
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("vercelGateway")), ModelProviderKind::vercelGateway);
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("LocalOllama")), std::nullopt);
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::vercelGateway), QStringLiteral("Vercel AI Gateway"));
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::localOllama), QStringLiteral("Local Ollama"));
}

TEST_F(ModelSettingsTest, EmptyStoreGivesDefaultsAndWritesNothing) {
    const ModelSettings s = ModelSettings::load();
    EXPECT_EQ(s.provider, ModelProviderKind::vercelGateway);
    EXPECT_EQ(s.gatewayModel, QStringLiteral("google/gemini-3.5-flash-lite"));
    EXPECT_EQ(s.ollamaModel, QString());
    EXPECT_EQ(s.ollamaEndpoint, QStringLiteral("http://127.0.0.1:11434"));
    // A load that only falls back to defaults leaves the key absent.
    EXPECT_FALSE(store().data(QStringLiteral("modelSettings")));
}

TEST_F(ModelSettingsTest, SaveAndLoadRoundTrip) {
    const ModelSettings s{ModelProviderKind::localOllama, QStringLiteral("openai/gpt-5"), QStringLiteral("qwen3:4b"),
                          QStringLiteral("http://10.0.0.2:11434")};
    s.save();
    EXPECT_EQ(ModelSettings::load(), s);
    const JSONValue json = stored(QStringLiteral("modelSettings"));
    EXPECT_EQ(json.asObject().value(QStringLiteral("provider")).asString(), QStringLiteral("localOllama"));
    // The saved object holds exactly the four fields, with the provider stored as its raw value.
    EXPECT_EQ(json.asObject().size(), 4);
}

TEST_F(ModelSettingsTest, RetiredGatewayModelIsMigratedOnceAndSaved) {
    // Each retired id loads as the current default, and the record is rewritten, so the stored
    // gatewayModel changes too. The other fields are kept as they were.
    for (const char *retired : {"google/gemini-2.5-flash-lite", "alibaba/qwen3.5-flash"}) {
        const ModelSettings old{ModelProviderKind::localOllama, QString::fromUtf8(retired), QStringLiteral("llama3.2"),
                                QStringLiteral("http://h:1")};
        old.save();
        const ModelSettings expected{ModelProviderKind::localOllama, QStringLiteral("google/gemini-3.5-flash-lite"),
                                     QStringLiteral("llama3.2"), QStringLiteral("http://h:1")};
        EXPECT_EQ(ModelSettings::load(), expected) << retired;
        EXPECT_EQ(stored(QStringLiteral("modelSettings")).asObject().value(QStringLiteral("gatewayModel")).asString(),
                  QStringLiteral("google/gemini-3.5-flash-lite"));
    }
    // Another letter case is a different identifier.
    const ModelSettings capital{ModelProviderKind::vercelGateway, QStringLiteral("Google/gemini-2.5-flash-lite"), QString(),
                                QStringLiteral("http://127.0.0.1:11434")};
    capital.save();
    // The capitalised id is not in the retired list, so it loads unchanged.
    EXPECT_EQ(ModelSettings::load(), capital);
}

TEST_F(ModelSettingsTest, UnreadableRecordGivesFullDefaultsAndStaysStored) {
    // Each row fails as a whole: a missing endpoint, an unknown provider, a number where a string
    // belongs, a null, an array, text that is not JSON, and a byte that is not valid UTF-8. Load
    // then gives the full defaults and does not overwrite the record.
    const char *rows[] = {
        R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"m"})",
        R"({"provider":"ollama","gatewayModel":"a/b","ollamaModel":"m","ollamaEndpoint":"http://x"})",
        R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":5,"ollamaEndpoint":"http://x"})",
        R"({"provider":"localOllama","gatewayModel":null,"ollamaModel":"m","ollamaEndpoint":"http://x"})",
        R"(["localOllama"])",
        "not json",
        "{\"provider\":\"localOllama\",\"gatewayModel\":\"\xFF\",\"ollamaModel\":\"m\",\"ollamaEndpoint\":\"http://x\"}",
    };
    for (const char *row : rows) {
        store().setData(QStringLiteral("modelSettings"), QByteArray(row));
        EXPECT_EQ(ModelSettings::load(), defaults) << row;
        EXPECT_EQ(*store().data(QStringLiteral("modelSettings")), QByteArray(row));
    }
    // Unknown extra keys are ignored.
    store().setData(QStringLiteral("modelSettings"),
                    R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"","ollamaEndpoint":"http://x","new":1})");
    // An empty ollamaModel is accepted here, and the extra key does not stop the record from
    // loading.
    EXPECT_EQ(ModelSettings::load().provider, ModelProviderKind::localOllama);
}

TEST_F(IntegrationSettingsTest, DefaultsStrictReadingAndRoundTrip) {
    // The defaults are notes on, with calendar and music off.
    EXPECT_EQ(IntegrationSettings::load(), (IntegrationSettings{true, false, false}));
    EXPECT_FALSE(store().data(QStringLiteral("integrationSettings")));

    // Reading is strict. A missing switch, the number 1, the string "true" and empty bytes each
    // give the full defaults rather than being coerced.
    const char *rows[] = {
        R"({"appleNotesEnabled":true,"calendarEnabled":true})",
        R"({"appleNotesEnabled":true,"calendarEnabled":1,"appleMusicEnabled":true})",
        R"({"appleNotesEnabled":"true","calendarEnabled":true,"appleMusicEnabled":true})",
        "",
    };
    for (const char *row : rows) {
        store().setData(QStringLiteral("integrationSettings"), QByteArray(row));
        EXPECT_EQ(IntegrationSettings::load(), (IntegrationSettings{true, false, false})) << row;
        EXPECT_EQ(*store().data(QStringLiteral("integrationSettings")), QByteArray(row));
    }

    const IntegrationSettings s{false, true, true};
    s.save();
    EXPECT_EQ(IntegrationSettings::load(), s);
    // Saved switches are written as JSON booleans.
    EXPECT_TRUE(stored(QStringLiteral("integrationSettings")).asObject().value(QStringLiteral("calendarEnabled")).isBool());
}

TEST_F(PetAppearanceTest, LoadsStoredValuesTolerantly) {
    using C = PetAppearance::Color;
    using A = PetAppearance::Accessory;
    using S = PetAppearance::Style;
    EXPECT_EQ(PetAppearance::load(), PetAppearance());

    struct Row {
        const char *stored;
        PetAppearance expected;
    };
    // Traced from these rows: the single "accessory" key is read only when "accessories" is absent
    // or null, and an empty list wins over it. Repeated accessories keep their first occurrences
    // in order, and a null color or style takes its default. Any unknown, wrong-case or
    // wrong-typed value, including style "pixel", gives the full default.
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
        // Anything undecodable gives the full default, never a partial result.
        {R"({"color":"red","style":"tamagotchi"})", PetAppearance()},
        {R"({"color":"Sky"})", PetAppearance()},
        {R"({"accessories":["hat"],"style":"tamagotchi"})", PetAppearance()},
        {R"({"style":"pixel","color":"mint"})", PetAppearance()},
        {R"({"color":1})", PetAppearance()},
        {R"({"accessories":"bow"})", PetAppearance()},
        {"[]", PetAppearance()},
        {"{", PetAppearance()},
    };
    for (const Row &row : rows) {
        store().setData(QStringLiteral("petAppearance"), QByteArray(row.stored));
        EXPECT_EQ(PetAppearance::load(), row.expected) << row.stored;
    }
}

TEST_F(PetAppearanceTest, SavesInKeyOrderAndComparesAccessoryOrder) {
    using A = PetAppearance::Accessory;
    store().setData(QStringLiteral("petAppearance"), R"({"accessory":"collar"})");
    // Loading the legacy single-accessory record and saving it writes the list form, with keys in
    // the order color, accessories, style.
    PetAppearance::load().save();
    EXPECT_EQ(*store().data(QStringLiteral("petAppearance")),
              QByteArray(R"({"color":"sky","accessories":["collar"],"style":"smooth"})"));

    // The constructor drops the repeated bow and keeps the first order, bow then star.
    const PetAppearance mint(PetAppearance::Color::mint, {A::bow, A::star, A::bow}, PetAppearance::Style::tamagotchi);
    EXPECT_EQ(mint.accessories, (QList<A>{A::bow, A::star}));
    mint.save();
    EXPECT_EQ(*store().data(QStringLiteral("petAppearance")),
              QByteArray(R"({"color":"mint","accessories":["bow","star"],"style":"tamagotchi"})"));
    EXPECT_EQ(PetAppearance::load(), mint);
    // Equality depends on accessory order, so star, bow differs from bow, star.
    EXPECT_NE(mint, PetAppearance(PetAppearance::Color::mint, {A::star, A::bow}, PetAppearance::Style::tamagotchi));
}

TEST(PetAppearanceValues, RawValuesAreExactAndListed) {
    EXPECT_EQ(PetAppearance::allColors().size(), 7);
    EXPECT_EQ(PetAppearance::rawValue(PetAppearance::allColors().last()), QStringLiteral("charcoal"));
    EXPECT_EQ(PetAppearance::colorFromRaw(QStringLiteral("lavender")), PetAppearance::Color::lavender);
    for (const char *raw : {"Sky", "blue", "sky blue", ""})
        EXPECT_EQ(PetAppearance::colorFromRaw(QString::fromUtf8(raw)), std::nullopt) << raw;
    EXPECT_EQ(PetAppearance::styleFromRaw(QStringLiteral("tamagotchi")), PetAppearance::Style::tamagotchi);
    EXPECT_EQ(PetAppearance::accessoryFromRaw(QStringLiteral("Bow")), std::nullopt);
    EXPECT_EQ(smoothPalette(PetAppearance::Color::sky).mid, (RGB{0.48, 0.77, 0.95}));
    EXPECT_EQ(pixelPalette(PetAppearance::Color::charcoal).deep, (RGB{0.15, 0.17, 0.22}));
}
