/*
 * Tests the reminder rows against settings kept in a temporary INI file: the lead-time menu,
 * loading and saving, greying with the Calendar switch, and where the rows sit in the settings
 * window.
 */
#include "config/AppSettings.h"
#include "platform/UserDefaults.h"
#include "settings/ReminderSettingsRows.h"
#include "settings/SettingsWindowView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so dir exists before settings asks it for the INI path.
class ReminderSettingsRowsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes back the whole IntegrationSettings with only the calendar flag changed, so the other
    // switches keep their values.
    void calendar(bool on) {
        IntegrationSettings integrations = settings->integrations();
        integrations.calendarEnabled = on;
        settings->setIntegrations(integrations);
    }
    QTemporaryDir dir;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>(
        std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
};

} // namespace

// The rows show the stored choices, write back only what changed, and follow the Calendar switch.
TEST_F(ReminderSettingsRowsTest, loadSaveAndCalendarSwitch) {
    ReminderSettingsRows rows;
    QStringList items;
    for (int i = 0; i < rows.remindMe()->count(); ++i) items.append(rows.remindMe()->itemText(i));
    EXPECT_EQ(items, (QStringList{QStringLiteral("At the start"), QStringLiteral("5 minutes before"),
                                  QStringLiteral("10 minutes before"), QStringLiteral("15 minutes before"),
                                  QStringLiteral("30 minutes before"), QStringLiteral("Never")}));

    settings->setRemindMe(15);
    rows.load(*settings);
    EXPECT_EQ(rows.remindMe()->currentText(), QStringLiteral("15 minutes before"));
    EXPECT_TRUE(rows.enabled()->isChecked());
    EXPECT_TRUE(rows.notifications()->isChecked());
    EXPECT_FALSE(rows.enabled()->isEnabled()); // Calendar is off by default

    // The rows see Calendar switched on only after another load.
    calendar(true);
    rows.load(*settings);
    EXPECT_TRUE(rows.enabled()->isEnabled());
    EXPECT_TRUE(rows.remindMe()->isEnabled());
    rows.enabled()->setChecked(false);
    EXPECT_FALSE(rows.remindMe()->isEnabled());
    EXPECT_FALSE(rows.notifications()->isEnabled());

    int announcements = 0;
    // The notification box is left as loaded, so a save that rewrote it would raise this count.
    QObject::connect(settings.get(), &AppSettings::showDesktopNotificationsChanged, [&] { ++announcements; });
    // The last item, "Never", saves as no lead time, and the unticked switch saves reminders as
    // disabled.
    rows.remindMe()->setCurrentIndex(rows.remindMe()->count() - 1);
    rows.save(*settings);
    EXPECT_FALSE(settings->remindersEnabled());
    EXPECT_EQ(settings->remindMe(), std::nullopt);
    EXPECT_EQ(announcements, 0); // unchanged choices are not announced again

    // setCalendarOn greys the rows directly, without another load.
    rows.setCalendarOn(false);
    EXPECT_FALSE(rows.enabled()->isEnabled());
}

TEST_F(ReminderSettingsRowsTest, settingsWindowHoldsTheRows) {
    SettingsWindowView view;
    ASSERT_TRUE(view.reminders());
    EXPECT_TRUE(view.isAncestorOf(view.reminders()));
}
