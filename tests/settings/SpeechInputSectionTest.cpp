// The "Listening" rows: off by default, the gateway's endpoint when empty, the model's default,
// kept across a restart; and they say where speech goes.
#include "config/AppSettings.h"
#include "platform/UserDefaults.h"
#include "settings/SpeechInputSection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The settings use their own temporary INI file, so nothing is stored yet and a second AppSettings
// on the same file can show what was written.
TEST(SpeechInputSection, OffByDefaultAndKeptAcrossARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("d.ini"));
    AppSettings settings(std::make_shared<QSettingsUserDefaults>(file));
    SpeechInputSection section;
    section.load(settings);
    EXPECT_FALSE(section.enabled()->isChecked());
    EXPECT_EQ(settings.speechInput().model, QStringLiteral("whisper-1"));
    EXPECT_TRUE(section.privacyNote()->text().contains(QStringLiteral("sent to the speech endpoint you chose")));
    EXPECT_FALSE(section.differsFrom(settings));

    QList<SpeechInputSettings> announced;
    // Every emitted value is collected, so the check below proves that save emits exactly one
    // change carrying all four fields together.
    QObject::connect(&settings, &AppSettings::speechInputChanged,
                     [&](const SpeechInputSettings &speech) { announced.append(speech); });
    section.enabled()->setChecked(true);
    section.endpoint()->setText(QStringLiteral(" http://127.0.0.1:8080/v1 "));
    section.model()->setText(QStringLiteral("base.en"));
    section.sendAfterSpeaking()->setChecked(true);
    EXPECT_TRUE(section.differsFrom(settings));
    section.save(settings);
    // The endpoint is expected without the spaces typed above, so save trims it.
    const SpeechInputSettings expected{true, QStringLiteral("http://127.0.0.1:8080/v1"), QStringLiteral("base.en"), true};
    EXPECT_EQ(announced, QList<SpeechInputSettings>{expected});
    // Reading through a new AppSettings on the same file checks that the values reached the file,
    // not only the object in memory.
    EXPECT_EQ(AppSettings(std::make_shared<QSettingsUserDefaults>(file)).speechInput(), expected);

    // An emptied model field is the default again.
    section.model()->clear();
    section.save(settings);
    EXPECT_EQ(settings.speechInput().model, QStringLiteral("whisper-1"));
    // load is not called again, yet the section matches settings holding "whisper-1", so
    // differsFrom must also treat an empty model field as the default.
    EXPECT_FALSE(section.differsFrom(settings));
}
