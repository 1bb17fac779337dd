#include "settings/SpeechOutputSection.h"
#include "config/AppSettings.h"
#include "platform/UserDefaults.h"
#include "support/FakeSpeechEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SpeechOutputSectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    AppSettings settings{std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini")))};
    FakeSpeechEngine engine;
};

} // namespace

// Off by default; each choice is stored at once; the engine loads when the rows are shown;
// "Try" speaks the sample over whatever was being spoken.
TEST_F(SpeechOutputSectionTest, choicesApplyAtOnceAndTrySpeaks) {
    engine.voiceNames = {QStringLiteral("kal"), QStringLiteral("slt")};
    SpeechOutputSection section(settings, &engine);
    EXPECT_FALSE(settings.readRepliesAloud());
    EXPECT_FALSE(section.readAloud()->isChecked());
    EXPECT_TRUE(section.readAloud()->isEnabled());
    EXPECT_TRUE(section.reason()->isHidden());
    EXPECT_EQ(section.voices()->count(), 3); // Default, kal, slt

    section.show();
    EXPECT_EQ(engine.starts, 1);
    section.readAloud()->click();
    EXPECT_TRUE(settings.readRepliesAloud());
    section.voices()->setCurrentIndex(2);
    Q_EMIT section.voices()->activated(2);
    EXPECT_EQ(settings.speechVoice(), QStringLiteral("slt"));
    section.engines()->setCurrentIndex(1);
    Q_EMIT section.engines()->activated(1);
    EXPECT_EQ(settings.speechEngine(), QStringLiteral("fake"));
    section.rate()->setValue(5);
    EXPECT_DOUBLE_EQ(settings.speechRate(), 0.5);

    engine.say(QStringLiteral("Something long."));
    section.tryButton()->click();
    EXPECT_EQ(engine.queue, QStringList{SpeechOutputSection::sample()});

    // Stored choices come back in a new window.
    SpeechOutputSection again(settings, &engine);
    EXPECT_TRUE(again.readAloud()->isChecked());
    EXPECT_EQ(again.voices()->currentText(), QStringLiteral("slt"));
    EXPECT_EQ(again.rate()->value(), 5);
}

// With no engine or no audio output the switch cannot be turned on and says why; it follows the
// engine when that changes.
TEST_F(SpeechOutputSectionTest, unavailableSwitchSaysWhy) {
    engine.reason = QStringLiteral("No audio output was found.");
    SpeechOutputSection section(settings, &engine);
    EXPECT_FALSE(section.readAloud()->isEnabled());
    EXPECT_FALSE(section.tryButton()->isEnabled());
    EXPECT_FALSE(section.reason()->isHidden());
    EXPECT_EQ(section.reason()->text(), QStringLiteral("No audio output was found."));

    engine.reason.clear();
    Q_EMIT engine.engineChanged();
    EXPECT_TRUE(section.readAloud()->isEnabled());
    EXPECT_TRUE(section.reason()->isHidden());
}
