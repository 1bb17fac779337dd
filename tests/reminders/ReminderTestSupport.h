/*
 * Shared fixture for the reminder tests. It builds settings on a temporary defaults file and
 * writes iCalendar files into a vdir calendar folder. It starts Reminders with hooks that record
 * each bubble line, mood, bubble close and chat opening. Time is a ManualClock starting on day 2
 * at 08:45 UTC. runUntil moves it wake by wake, so every due reminder fires in order, and settle
 * waits for any schedule rebuild before a test reads the scheduler.
 */
#pragma once

#include "config/AppSettings.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "reminders/Reminders.h"
#include "support/Await.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Settings over a temporary store with Calendar on and access granted, a vdir root with one
// calendar, and a manual clock.
class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
        settings = std::make_shared<AppSettings>(defaults);
        root = dir.filePath(QStringLiteral("calendars"));
        // The home calendar folder must exist before Reminders starts; displayname gives that
        // calendar its name.
        QDir().mkpath(root + QStringLiteral("/home"));
        writeFile(QStringLiteral("home/displayname"), "Home\n");
        settings->setCalendarsFolder(root);
        settings->setCalendarAuthorization(QStringLiteral("fullAccess"));
        IntegrationSettings integrations = settings->integrations();
        integrations.calendarEnabled = true;
        settings->setIntegrations(integrations);
    }

    // Truncating means rewriting an event replaces its whole file, which is how tests move an
    // event.
    void writeFile(const QString &relative, const QByteArray &data) {
        QFile file(root + u'/' + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }
    // One VEVENT (with `extra` lines inside it) in home/<uid>.ics.
    void event(const QString &uid, const QString &summary, const QString &start, const QString &end,
               const QString &extra = {}) {
        // %1 is the uid, %2 the summary, %3 and %4 the text right after DTSTART and DTEND (so
        // callers pass ":..." or ";VALUE=DATE:..."), and %5 extra lines such as an RRULE or a
        // VALARM.
        writeFile(QStringLiteral("home/%1.ics").arg(uid),
                  QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:%1\r\n"
                                 "DTSTAMP:20260101T000000Z\r\nDTSTART%3\r\nDTEND%4\r\nSUMMARY:%2\r\n%5END:VEVENT\r\n"
                                 "END:VCALENDAR\r\n")
                      .arg(uid, summary, start, end, extra)
                      .toUtf8());
    }
    // trigger is likewise the text right after TRIGGER, e.g. ":-PT10M" for ten minutes before the
    // start.
    static QString alarm(const QString &trigger, const QString &action = QStringLiteral("DISPLAY")) {
        return QStringLiteral("BEGIN:VALARM\r\nACTION:%1\r\nDESCRIPTION:x\r\nTRIGGER%2\r\nEND:VALARM\r\n")
            .arg(action, trigger);
    }

    // Reminders over the settings; what reaches the bubble is kept in `shown` as "dd HH:mm line".
    std::unique_ptr<Reminders> start(Reminders::Options options = {}) {
        // Every start uses the same state file, so a second start reads what the first one stored.
        options.clock = &clock;
        // A bus that is not connected is replaced by the unopened "no bus" connection.
        if (!options.bus.isConnected()) options.bus = QDBusConnection(QStringLiteral("no bus"));
        options.statePath = dir.filePath(QStringLiteral("reminders.json"));
        ReminderPresenter::Hooks hooks;
        hooks.showInBubble = [this](const std::function<QString()> &line, PetMood mood) {
            // The line is a function, called at show time and stamped with the clock's day and
            // time, e.g. "02 09:50 ...".
            shown.append(clock.now().toString(QStringLiteral("dd HH:mm ")) + line());
            moods.append(mood);
        };
        hooks.closeBubble = [this] { ++bubbleCloses; };
        hooks.openChat = [this] { ++chatOpens; };
        hooks.fullscreenActive = [this] { return fullscreen; };
        auto reminders = std::make_unique<Reminders>(settings, hooks, options);
        // Returns only after the first schedule build has finished.
        settle(*reminders);
        return reminders;
    }
    // Waits for builds on their way to end.
    static void settle(Reminders &reminders) {
        EXPECT_TRUE(spinUntil([&] { return !reminders.scheduler().isBuilding(); }));
    }
    // Moves the clock to `until`, stopping at every wake (and letting builds finish) on the way.
    void runUntil(Reminders &reminders, const QDateTime &until) {
        for (;;) {
            settle(reminders);
            const auto next = reminders.scheduler().wakeAt();
            // Stops when nothing is scheduled or the next wake lies past until.
            if (!next || *next > until) break;
            // Jumps straight to the wake, e.g. from 08:45 to a 09:50 wake is 65 minutes; the loop
            // then settles that wake's work before looking again.
            clock.advance(std::chrono::milliseconds(clock.now().msecsTo(*next)));
        }
        // Covers the rest of the way; the max with 0 keeps a clock already past until from moving
        // back.
        clock.advance(std::chrono::milliseconds(std::max<qint64>(0, clock.now().msecsTo(until))));
        settle(reminders);
    }
    static QDateTime at(int day, int hour, int minute = 0) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::utc());
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<AppSettings> settings;
    QString root;
    ManualClock clock{at(2, 8, 45)};
    QStringList shown;
    QList<PetMood> moods;
    int bubbleCloses = 0;
    int chatOpens = 0;
    bool fullscreen = false;
};
