#include "config/AppSettings.h"
#include "platform/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Spoken replies are off until chosen; the engine, voice and rate come back as stored, a rate
// out of range or unreadable reads as the nearest sensible one, and each change is announced.
TEST(SpeechSettings, defaultsRoundTripAndBadValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
    AppSettings settings(store);
    EXPECT_FALSE(settings.readRepliesAloud());
    EXPECT_EQ(settings.speechEngine(), QString());
    EXPECT_EQ(settings.speechVoice(), QString());
    EXPECT_EQ(settings.speechRate(), 0.0);

    QList<bool> announced;
    QObject::connect(&settings, &AppSettings::readRepliesAloudChanged, [&](bool on) { announced.append(on); });
    settings.setReadRepliesAloud(true);
    settings.setSpeechEngine(QStringLiteral("flite"));
    settings.setSpeechVoice(QStringLiteral("slt"));
    settings.setSpeechRate(0.3);
    AppSettings reread(store);
    EXPECT_TRUE(reread.readRepliesAloud());
    EXPECT_EQ(reread.speechEngine(), QStringLiteral("flite"));
    EXPECT_EQ(reread.speechVoice(), QStringLiteral("slt"));
    EXPECT_DOUBLE_EQ(reread.speechRate(), 0.3);
    EXPECT_EQ(announced, QList<bool>{true});

    settings.setSpeechRate(4);
    EXPECT_EQ(reread.speechRate(), 1.0);
    store->setString(SettingsKey::speechRate, QStringLiteral("fast"));
    EXPECT_EQ(reread.speechRate(), 0.0);
    settings.setSpeechEngine(QString());
    EXPECT_FALSE(store->string(SettingsKey::speechEngine).has_value());
}
