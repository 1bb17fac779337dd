/*
 * Checks the raw-value tables for providers, pet colors, styles and accessories. It also checks
 * that ModelSettings, IntegrationSettings and PetAppearance decode stored JSON one field at a
 * time, filling in defaults for missing fields and ignoring unknown ones. Each row pairs a stored
 * string with a predicate built from the expected value, and the last checks confirm that encode
 * output decodes back to an equal value.
 */
#include "model/Settings.h"
#include "model/PetAppearance.h"

#include <functional>
#include <gtest/gtest.h>

TEST(ModelProvider, RawValuesAndTitles) {
    EXPECT_EQ(ModelProvider::allCases(),
              (QList<ModelProviderKind>{ModelProviderKind::vercelGateway, ModelProviderKind::localOllama}));
    EXPECT_EQ(ModelProvider::rawValue(ModelProviderKind::localOllama), QStringLiteral("localOllama"));
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("vercelGateway")), ModelProviderKind::vercelGateway);
    // Raw values must match exactly, so a capitalised provider name gives no value.
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("LocalOllama")), std::nullopt);
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::vercelGateway), QStringLiteral("Vercel AI Gateway"));
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::localOllama), QStringLiteral("Local Ollama"));
}

TEST(PetAppearanceValues, RawValuesAreExactAndListed) {
    // Seven colors are listed, with charcoal last.
    EXPECT_EQ(PetAppearance::allColors().size(), 7);
    EXPECT_EQ(PetAppearance::rawValue(PetAppearance::allColors().last()), QStringLiteral("charcoal"));
    EXPECT_EQ(PetAppearance::colorFromRaw(QStringLiteral("lavender")), PetAppearance::Color::lavender);
    // There is no case folding, trimming or partial matching, so each of these gives no color.
    for (const char *raw : {"Sky", "blue", "sky blue", ""})
        EXPECT_EQ(PetAppearance::colorFromRaw(QString::fromUtf8(raw)), std::nullopt) << raw;
    EXPECT_EQ(PetAppearance::styleFromRaw(QStringLiteral("tamagotchi")), PetAppearance::Style::tamagotchi);
    EXPECT_EQ(PetAppearance::accessoryFromRaw(QStringLiteral("Bow")), std::nullopt);
    // The palette channels are compared with exact equality of doubles.
    EXPECT_EQ(smoothPalette(PetAppearance::Color::sky).mid, (RGB{0.48, 0.77, 0.95}));
    EXPECT_EQ(pixelPalette(PetAppearance::Color::charcoal).deep, (RGB{0.15, 0.17, 0.22}));
}

// Every stored record reads field by field: a missing field takes its default, an added one is
// ignored, and every other value is kept as stored.
TEST(StoredRecords, AMissingOrAddedFieldKeepsEveryOtherValue) {
    using C = PetAppearance::Color;
    using A = PetAppearance::Accessory;
    using S = PetAppearance::Style;
    const ModelSettings model{ModelProviderKind::localOllama, QStringLiteral("a/b"), QStringLiteral("qwen3:4b"),
                              QStringLiteral("http://h:1")};
    // The rows below show the fields run notes, calendar, music, so this is notes off and calendar
    // and music on.
    const IntegrationSettings switches{false, true, true};
    const PetAppearance look(C::mint, {A::star, A::bow}, S::tamagotchi);

    struct Row {
        const char *stored;
        std::function<bool(const QByteArray &)> readsAsExpected;
    };
    // Each factory captures its expected value by copy and returns a predicate over the raw bytes,
    // so rows for different record types fit in one list.
    auto modelIs = [](ModelSettings expected) {
        return [expected](const QByteArray &json) { return ModelSettings::decode(json) == expected; };
    };
    auto switchesAre = [](IntegrationSettings expected) {
        return [expected](const QByteArray &json) { return IntegrationSettings::decode(json) == expected; };
    };
    auto lookIs = [](PetAppearance expected) {
        return [expected](const QByteArray &json) { return PetAppearance::decode(json) == expected; };
    };
    // Traced from the rows: a missing provider becomes vercelGateway, a missing gatewayModel
    // becomes ModelSettings::defaultGatewayModel, a missing ollamaModel becomes an empty string
    // and a missing endpoint becomes ModelSettings::defaultOllamaEndpoint. A missing notes switch
    // reads true, while missing calendar or music switches read false. A missing color becomes
    // sky, missing accessories become an empty list and a missing style becomes smooth. The keys
    // "x", "remindersEnabled" and "size" are ignored.
    const Row rows[] = {
        {R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"qwen3:4b","ollamaEndpoint":"http://h:1","x":[1]})",
         modelIs(model)},
        {R"({"gatewayModel":"a/b","ollamaModel":"qwen3:4b","ollamaEndpoint":"http://h:1"})",
         modelIs({ModelProviderKind::vercelGateway, model.gatewayModel, model.ollamaModel, model.ollamaEndpoint})},
        {R"({"provider":"localOllama","ollamaModel":"qwen3:4b","ollamaEndpoint":"http://h:1"})",
         modelIs({model.provider, ModelSettings::defaultGatewayModel, model.ollamaModel, model.ollamaEndpoint})},
        {R"({"provider":"localOllama","gatewayModel":"a/b","ollamaEndpoint":"http://h:1"})",
         modelIs({model.provider, model.gatewayModel, QString(), model.ollamaEndpoint})},
        {R"({"provider":"localOllama","gatewayModel":"a/b","ollamaModel":"qwen3:4b"})",
         modelIs({model.provider, model.gatewayModel, model.ollamaModel, ModelSettings::defaultOllamaEndpoint})},
        {R"({"appleNotesEnabled":false,"calendarEnabled":true,"appleMusicEnabled":true,"remindersEnabled":true})",
         switchesAre(switches)},
        {R"({"appleNotesEnabled":false,"calendarEnabled":true})", switchesAre({false, true, false})},
        {R"({"appleNotesEnabled":false,"appleMusicEnabled":true})", switchesAre({false, false, true})},
        {R"({"calendarEnabled":true,"appleMusicEnabled":true})", switchesAre({true, true, true})},
        {R"({"color":"mint","accessories":["star","bow"],"style":"tamagotchi","size":"large"})", lookIs(look)},
        {R"({"accessories":["star","bow"],"style":"tamagotchi"})",
         lookIs(PetAppearance(C::sky, look.accessories, look.style))},
        {R"({"color":"mint","style":"tamagotchi"})", lookIs(PetAppearance(C::mint, {}, S::tamagotchi))},
        {R"({"color":"mint","accessories":["star","bow"]})",
         lookIs(PetAppearance(C::mint, look.accessories, S::smooth))},
    };
    // The stored text is streamed on failure so the failing row is named.
    for (const Row &row : rows) EXPECT_TRUE(row.readsAsExpected(QByteArray(row.stored))) << row.stored;
    // What is written reads back the same.
    EXPECT_EQ(ModelSettings::decode(model.encode()), model);
    EXPECT_EQ(IntegrationSettings::decode(switches.encode()), switches);
    EXPECT_EQ(PetAppearance::decode(look.encode()), look);
}
