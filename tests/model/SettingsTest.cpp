#include "model/PetAppearance.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

TEST(ModelProvider, RawValuesAndTitles) {
    EXPECT_EQ(ModelProvider::allCases(),
              (QList<ModelProviderKind>{ModelProviderKind::vercelGateway, ModelProviderKind::localOllama}));
    EXPECT_EQ(ModelProvider::rawValue(ModelProviderKind::localOllama), QStringLiteral("localOllama"));
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("vercelGateway")), ModelProviderKind::vercelGateway);
    EXPECT_EQ(ModelProvider::fromRawValue(QStringLiteral("LocalOllama")), std::nullopt);
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::vercelGateway), QStringLiteral("Vercel AI Gateway"));
    EXPECT_EQ(ModelProvider::title(ModelProviderKind::localOllama), QStringLiteral("Local Ollama"));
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
