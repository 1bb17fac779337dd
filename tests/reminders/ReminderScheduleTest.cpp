#include "ReminderTestSupport.h"

#include <QFile>

namespace {

const Reminder *findReminder(const Reminders &reminders, const QString &title) {
    for (const Reminder &r : reminders.scheduler().schedule())
        if (r.title == title) return &r;
    return nullptr;
}

} // namespace

// Which events remind, when, and with what line: alarms relative to the start or the end,
// absolute, of a series (with an exception date), AUDIO ones, all-day events, events without
// alarms ("Remind me" 10 minutes before), and alarms that fell before the start-up.
TEST_F(RemindersTest, tableOfEventsAndAlarms) {
    settings->setRemindMe(10);
    event(u"old"_qs, u"Old"_qs, u":20260302T080000Z"_qs, u":20260302T083000Z"_qs, alarm(u":-PT30M"_qs));
    event(u"ancient"_qs, u"Ancient"_qs, u":20260302T050000Z"_qs, u":20260302T053000Z"_qs, alarm(u":-PT30M"_qs));
    event(u"standup"_qs, u"Standup"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs, alarm(u":-PT10M"_qs));
    event(u"tea"_qs, u"Tea out of the pot"_qs, u":20260302T103000Z"_qs, u":20260302T103500Z"_qs);
    event(u"review"_qs, u"Review"_qs, u":20260302T110000Z"_qs, u":20260302T120000Z"_qs,
          alarm(u";RELATED=END:-PT5M"_qs));
    event(u"call"_qs, u"Call"_qs, u":20260302T150000Z"_qs, u":20260302T153000Z"_qs,
          alarm(u";VALUE=DATE-TIME:20260302T130000Z"_qs));
    event(u"gym"_qs, u"Gym"_qs, u":20260302T180000Z"_qs, u":20260302T190000Z"_qs,
          u"RRULE:FREQ=DAILY;COUNT=4\r\nEXDATE:20260303T180000Z\r\n"_qs + alarm(u":-PT15M"_qs));
    event(u"pills"_qs, u"Pills"_qs, u":20260302T200000Z"_qs, u":20260302T200500Z"_qs,
          alarm(u":PT0S"_qs, u"AUDIO"_qs));
    event(u"holiday"_qs, u"Holiday"_qs, u";VALUE=DATE:20260303"_qs, u";VALUE=DATE:20260305"_qs);

    auto reminders = start();
    runUntil(*reminders, at(6, 0));
    EXPECT_EQ(shown, (QStringList{
                         u"02 08:45 Missed while away: Old at 08:00"_qs,
                         u"02 09:50 Standup in 10 minutes, at 10:00"_qs,
                         u"02 10:20 Tea out of the pot in 10 minutes, at 10:30"_qs,
                         u"02 10:30 Tea out of the pot — now"_qs,
                         u"02 11:55 Review — now"_qs,
                         u"02 13:00 Call at 15:00"_qs,
                         u"02 17:45 Gym in 15 minutes, at 18:00"_qs,
                         u"02 20:00 Pills — now"_qs,
                         u"03 09:00 Holiday — today"_qs,
                         u"04 17:45 Gym in 15 minutes, at 18:00"_qs,
                         u"05 17:45 Gym in 15 minutes, at 18:00"_qs,
                     }));
    ASSERT_EQ(moods.size(), shown.size());
    EXPECT_EQ(moods.first(), PetMood::worried);
    EXPECT_EQ(moods.last(), PetMood::listening);
}

// The schedule follows the folder: an event moved or deleted before its reminder.
TEST_F(RemindersTest, eventEditedAndDeletedBeforeItsReminder) {
    event(u"move"_qs, u"Move"_qs, u":20260302T110000Z"_qs, u":20260302T113000Z"_qs);
    event(u"drop"_qs, u"Drop"_qs, u":20260302T100000Z"_qs, u":20260302T103000Z"_qs);
    auto reminders = start();
    EXPECT_EQ(reminders->scheduler().wakeAt(), at(2, 10));

    event(u"move"_qs, u"Move"_qs, u":20260302T113000Z"_qs, u":20260302T120000Z"_qs);
    ASSERT_TRUE(QFile::remove(root + u"/home/drop.ics"_qs));
    ASSERT_TRUE(spinUntil([&] { return reminders->scheduler().wakeAt() == at(2, 11, 30); }));
    runUntil(*reminders, at(2, 13));
    EXPECT_EQ(shown, QStringList{u"02 11:30 Move — now"_qs});
}

// "Remind me: never" leaves events without alarms alone; Reminders off, or Calendar off, stops all.
TEST_F(RemindersTest, settingsDecideWhatReminds) {
    event(u"plain"_qs, u"Plain"_qs, u":20260302T100000Z"_qs, u":20260302T103000Z"_qs);
    event(u"alarmed"_qs, u"Alarmed"_qs, u":20260302T110000Z"_qs, u":20260302T113000Z"_qs, alarm(u":PT0S"_qs));
    settings->setRemindMe(std::nullopt);
    auto reminders = start();
    ASSERT_EQ(reminders->scheduler().schedule().size(), 1);
    EXPECT_EQ(reminders->scheduler().schedule().first().title, u"Alarmed"_qs);

    settings->setRemindersEnabled(false);
    EXPECT_FALSE(reminders->scheduler().wakeAt());
    settings->setRemindersEnabled(true);
    settle(*reminders);
    IntegrationSettings integrations = settings->integrations();
    integrations.calendarEnabled = false;
    settings->setIntegrations(integrations);
    runUntil(*reminders, at(2, 12));
    EXPECT_TRUE(shown.isEmpty());
}

// After a sleep or a clock jump the wall clock decides: under two hours late shows as missed,
// later is dropped, and nothing shows twice when the clock goes back.
TEST_F(RemindersTest, sleepAndClockJumps) {
    event(u"a"_qs, u"Alpha"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs);
    event(u"b"_qs, u"Beta"_qs, u":20260302T103000Z"_qs, u":20260302T104500Z"_qs);
    event(u"c"_qs, u"Gamma"_qs, u":20260302T120000Z"_qs, u":20260302T121500Z"_qs);
    auto reminders = start();

    clock.jump(std::chrono::minutes(135)); // asleep from 08:45 to 11:00
    reminders->scheduler().recheck();
    EXPECT_EQ(shown, (QStringList{u"02 11:00 Missed while away: Alpha at 10:00"_qs,
                                  u"02 11:00 Missed while away: Beta at 10:30"_qs}));
    EXPECT_EQ(reminders->scheduler().wakeAt(), at(2, 12));

    clock.jump(std::chrono::minutes(210)); // to 14:30: Gamma is two and a half hours late
    reminders->scheduler().recheck();
    settle(*reminders);
    clock.jump(-std::chrono::minutes(300)); // back to 09:30
    reminders->scheduler().recheck();
    settle(*reminders);
    runUntil(*reminders, at(2, 13));
    EXPECT_EQ(shown.size(), 2);
}

// Shown reminders stay shown across a restart; a snoozed one comes back five minutes later.
TEST_F(RemindersTest, shownAndSnoozedAcrossRestart) {
    event(u"a"_qs, u"Alpha"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs);
    event(u"b"_qs, u"Beta"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs);
    {
        auto reminders = start();
        runUntil(*reminders, at(2, 10));
        ASSERT_EQ(shown.size(), 2);
        const Reminder *beta = findReminder(*reminders, u"Beta"_qs);
        ASSERT_TRUE(beta);
        reminders->scheduler().snooze(*beta);
    }
    clock.advance(std::chrono::minutes(1));
    shown.clear();
    auto reminders = start();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(reminders->scheduler().wakeAt(), at(2, 10, 5));
    runUntil(*reminders, at(2, 11));
    EXPECT_EQ(shown, QStringList{u"02 10:05 Beta — now"_qs});
}

// A broken state file is an empty one.
TEST_F(RemindersTest, unreadableStateFileStartsAfresh) {
    QFile state(dir.filePath(u"reminders.json"_qs));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("{\"shown\": [1, 2], \"snoozed\": {\"x\": 1}");
    state.close();
    event(u"a"_qs, u"Alpha"_qs, u":20260302T090000Z"_qs, u":20260302T091500Z"_qs);
    auto reminders = start();
    runUntil(*reminders, at(2, 10));
    EXPECT_EQ(shown, QStringList{u"02 09:00 Alpha — now"_qs});
}

// The calendars folder is made by the first event added: the watch waits for it.
TEST_F(RemindersTest, calendarsFolderMadeAfterStart) {
    root = dir.filePath(u"later/calendars"_qs);
    settings->setCalendarsFolder(root);
    auto reminders = start();
    ASSERT_TRUE(QDir().mkpath(root + u"/home"_qs));
    event(u"a"_qs, u"Alpha"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs);
    ASSERT_TRUE(spinUntil([&] { return reminders->scheduler().wakeAt() == at(2, 10); }));
}
