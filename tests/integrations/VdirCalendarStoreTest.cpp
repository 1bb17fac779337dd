/*
 * Integration tests for VdirCalendarStore, driven through StoreCalendarTool and checked against
 * the exact text the tool returns. Every test starts from a copy of the fixture calendars folder,
 * with that folder and full access stored in user defaults. The tests cover recurrence across the
 * daylight-saving change, range edges, the 200-line cap and the choice of default calendar. They
 * also cover the consent prompt, rules too costly to expand, event files that appear whole, and a
 * store that is reused while the files on disk change.
 */
#include "TestPaths.h"
#include "integrations/VdirCalendarStore.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "support/Fixtures.h"

#include <QDir>
#include <functional>
#include <gmock/gmock.h>
#include <libical/ical.h>
#include <sys/inotify.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

class VdirCalendarTest : public ToolsTest {
protected:
    // Storing fullAccess means listings run without a prompt; the consent test removes it to bring
    // the prompt back.
    void SetUp() override {
        ToolsTest::SetUp();
        root = path(QStringLiteral("calendars"));
        copyTree(QStringLiteral(MIZZPET_FIXTURES_DIR "/tools/calendars"), root);
        defaults->setString(QStringLiteral("calendarsFolder"), root);
        defaults->setString(QStringLiteral("calendarAuthorization"), QStringLiteral("fullAccess"));
    }
    // Builds one expected listing line: "- title | start [label] to end [label] | rest". The zone
    // label is fixed to Paris, matching the zone SetUp chooses.
    QString line(const char *title, const char *start, const char *end, const char *rest) {
        return QStringLiteral("- %1 | %2 [Europe/Paris local time] to %3 [Europe/Paris local time] | %4")
            .arg(QString::fromUtf8(title), QString::fromUtf8(start), QString::fromUtf8(end), QString::fromUtf8(rest));
    }
    static QByteArray event(const QString &uid, const QString &start, const QString &summary) {
        // A minimal single-event calendar with CRLF line endings and a 30-minute duration; start
        // is used verbatim, for example "20250306T140000Z" for a UTC time.
        return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\n"
                              "DURATION:PT30M\r\nSUMMARY:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(uid, start, summary)
            .toUtf8();
    }

    QString root;
    // The member is built before SetUp runs, so the store has to take the calendars folder from
    // defaults at each call; the tests that change calendarsFolder afterwards rely on that.
    std::shared_ptr<CalendarTool> tool = std::make_shared<StoreCalendarTool>(std::make_shared<VdirCalendarStore>());
};

} // namespace

TEST_F(VdirCalendarTest, listsRecurringAllDayAndPlainEventsAndSkipsBrokenFiles) {
    // The month range spans the spring clock change, so it opens at +01:00 and closes at +02:00.
    const QString listing =
        await(tool->events(QStringLiteral("2025-03-01T00:00:00+01:00"), QStringLiteral("2025-04-01T00:00:00+02:00")));
    // Lines are in start order. The weekly Standup stays at 09:30 wall-clock time, so its offset
    // moves from +01:00 to +02:00 on 31 March; the 10 March occurrence is an override with its own
    // title and time.
    const QStringList expected{
        line("Standup", "2025-03-03T09:30:00+01:00", "2025-03-03T10:00:00+01:00", "Work"),
        line("Holiday", "2025-03-04T00:00:00+01:00", "2025-03-05T00:00:00+01:00",
             "Home | all-day | location: Lyon, France"),
        line("Dentist", "2025-03-06T15:00:00+01:00", "2025-03-06T16:00:00+01:00", "Home"),
        line("Standup (moved)", "2025-03-10T11:00:00+01:00", "2025-03-10T11:30:00+01:00", "Work"),
        // 17 March is an exception date; the last one is after the clocks went forward.
        line("Standup", "2025-03-24T09:30:00+01:00", "2025-03-24T10:00:00+01:00", "Work"),
        line("Standup", "2025-03-31T09:30:00+02:00", "2025-03-31T10:00:00+02:00", "Work"),
    };
    // The whole list is compared, so both order and count matter; the fixture's corrupt.ics adds
    // no line and does not fail the listing.
    EXPECT_EQ(listing.split(QLatin1Char('\n')), expected);
}

TEST_F(VdirCalendarTest, rangeEdgesAndMissingFolder) {
    // An event that ends exactly at the range start is not in it; one running into it is.
    EXPECT_EQ(await(tool->events(QStringLiteral("2025-03-06T15:00:00Z"), QStringLiteral("2025-03-07"))),
              QStringLiteral("No calendar events in that range."));
    // Dentist runs 14:00–15:00Z. The check above starts exactly at its end and finds nothing; this
    // one starts a second earlier and overlaps it.
    EXPECT_THAT(await(tool->events(QStringLiteral("2025-03-06T14:59:59Z"), QStringLiteral("2025-03-07"))).toStdString(),
                HasSubstr("Dentist"));
    // A calendars folder that does not exist gives the empty-range message rather than an error.
    defaults->setString(QStringLiteral("calendarsFolder"), path(QStringLiteral("nowhere")));
    EXPECT_EQ(await(tool->events(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-31"))),
              QStringLiteral("No calendar events in that range."));
}

TEST_F(VdirCalendarTest, capsTheListingAtTheTwoHundredEarliest) {
    const QString busy = root + QStringLiteral("/busy");
    // The displayname file gives the new calendar its title.
    writeFile(busy + QStringLiteral("/displayname"), "Busy\n");
    // 250 events, written in reverse order so the files' order is not the answer.
    for (int i = 249; i >= 0; --i) {
        // Event i starts i hours after 08:00Z on 1 June, so even the last one (11 June, 17:00Z) is
        // inside the June range; the earliest 200 are i = 0 to 199.
        const QDateTime start = QDateTime(QDate(2025, 6, 1), QTime(8, 0), QTimeZone::utc()).addSecs(i * 3600);
        writeFile(busy + QStringLiteral("/e%1.ics").arg(i),
                  event(QStringLiteral("e%1").arg(i), start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")),
                        QStringLiteral("Slot %1").arg(i, 3, 10, QLatin1Char('0'))));
    }
    const QStringList lines =
        await(tool->events(QStringLiteral("2025-06-01"), QStringLiteral("2025-06-30"))).split(QLatin1Char('\n'));
    // Exactly 200 lines: the listing is cut there, with no extra line noting the cut.
    ASSERT_EQ(lines.size(), 200);
    // Line i must be slot i, which shows the cap keeps the earliest starts and not the first files
    // read. Zero-padded numbers keep "Slot 1" from matching "Slot 10".
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("- Slot %1 |").arg(i, 3, 10, QLatin1Char('0'))))
            << lines[i].toStdString();
}

TEST_F(VdirCalendarTest, createdEventIsWrittenAsICalendarAndListedBack) {
    // The comma, semicolon, quotes and newline are all characters that iCalendar text has to
    // escape.
    const QString title = QStringLiteral("Pub quiz, round 2; \"finals\"\nbring pens");
    const QString confirmation = await(
        tool->create(title, QStringLiteral("2025-03-12T19:00:00+01:00"), QStringLiteral("2025-03-12T21:00:00+01:00"),
                     QStringLiteral(" The Crown "), QStringLiteral("END:VEVENT\nBEGIN:VALARM")));
    // The confirmation names the calendar by its display name, Home, and quotes the title with
    // curly quotes.
    EXPECT_EQ(confirmation, QStringLiteral("Created “") + title +
                                QStringLiteral("” in Home for 2025-03-12T19:00:00+01:00 [Europe/Paris local time] to "
                                               "2025-03-12T21:00:00+01:00 [Europe/Paris local time]."));
    // "home" is the first writable calendar by folder name.
    const QStringList files = filesUnder(root + QStringLiteral("/home"));
    // Home holds four fixture files (corrupt.ics, dentist.ics, displayname, holiday.ics), so five
    // means exactly one new file.
    EXPECT_EQ(files.size(), 5);
    const QString listing = await(tool->events(QStringLiteral("2025-03-12"), QStringLiteral("2025-03-13")));
    // The title comes back unchanged, newline included, and the padded location comes back
    // trimmed.
    EXPECT_EQ(listing,
              QStringLiteral("- ") + title +
                  QStringLiteral(" | 2025-03-12T19:00:00+01:00 [Europe/Paris local time] to "
                                 "2025-03-12T21:00:00+01:00 [Europe/Paris local time] | Home | location: The Crown"));
    // The notes stayed text: one event, no alarm component smuggled in.
    for (const QString &f : files) {
        const QByteArray data = readFile(root + QStringLiteral("/home/") + f);
        // The store chooses the file name, so the new file is found by its content.
        if (!data.contains("Pub quiz")) continue;
        // Parsing with libical, independently of the store, checks that the file is valid
        // iCalendar.
        icalcomponent *cal = icalparser_parse_string(data.constData());
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(icalcomponent_count_components(cal, ICAL_VEVENT_COMPONENT), 1);
        icalcomponent *ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
        EXPECT_EQ(icalcomponent_count_components(ev, ICAL_VALARM_COMPONENT), 0);
        // The notes come back as the exact description text, even though they look like component
        // lines.
        EXPECT_STREQ(icalcomponent_get_description(ev), "END:VEVENT\nBEGIN:VALARM");
        // Freeing the calendar also frees ev, which belongs to it.
        icalcomponent_free(cal);
    }
}

TEST_F(VdirCalendarTest, defaultCalendarChoice) {
    struct Row {
        const char *preferred;
        const char *expected;
    };
    // An empty or unknown preference falls back to home, the first writable calendar by folder
    // name; "work" and "Work" both select the work folder.
    const Row rows[] = {{"", "home"}, {"work", "work"}, {"Work", "work"}, {"Missing", "home"}};
    for (const Row &row : rows) {
        const auto chosen = VdirCalendarStore::chooseDefaultCalendar(root, QString::fromUtf8(row.preferred));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->identifier, QString::fromUtf8(row.expected)) << row.preferred;
    }
    // No calendars yet: a new "Personal" one is made with the first event.
    const QString empty = path(QStringLiteral("fresh/calendars"));
    defaults->setString(QStringLiteral("calendarsFolder"), empty);
    EXPECT_THAT(
        await(tool->create(QStringLiteral("First"), QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"), {}, {}))
            .toStdString(),
        HasSubstr("” in Personal for"));
    // The new calendar's folder is "personal", and its displayname file holds the title followed
    // by a newline.
    EXPECT_EQ(readFile(empty + QStringLiteral("/personal/displayname")), QByteArray("Personal\n"));
    EXPECT_THAT(await(tool->events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"))).toStdString(),
                HasSubstr("| Personal"));
    // A calendars folder that cannot exist (a file stands in its way): nowhere to write.
    writeFile(path(QStringLiteral("blocked")), "a file");
    defaults->setString(QStringLiteral("calendarsFolder"), path(QStringLiteral("blocked/calendars")));
    try {
        // Creation has to throw CalendarError; returning normally falls through to the failure
        // below.
        await(tool->create(QStringLiteral("x"), QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"), {}, {}));
        FAIL() << "created without a calendar";
    } catch (const CalendarTool::CalendarError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("No writable default calendar is available."));
    }
}

TEST_F(VdirCalendarTest, readOnlyCalendarsAreNotChosen) {
    // The superuser ignores permission bits, so a folder without the write bit would still be
    // writable and the check would mean nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    // Removing the write bit makes home read-only, so it must be passed over even though it is the
    // preferred calendar.
    QFile::setPermissions(root + QStringLiteral("/home"), QFile::ReadOwner | QFile::ExeOwner);
    const auto chosen = VdirCalendarStore::chooseDefaultCalendar(root, QStringLiteral("Home"));
    // Permissions are restored before the assertions, so a failed ASSERT cannot leave a folder the
    // temporary directory cannot delete.
    QFile::setPermissions(root + QStringLiteral("/home"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->identifier, QStringLiteral("work"));
}

TEST_F(VdirCalendarTest, accessIsAskedOnceThroughTheInAppPrompt) {
    // Without a stored decision, the store has to ask before reading.
    defaults->remove(QStringLiteral("calendarAuthorization"));
    // Scripts the second button, which the button list checked below shows is "Don't Allow".
    alerts->answer(AlertPresenter::firstButton + 1); // "Don't Allow"
    auto expectDenied = [&] {
        try {
            await(tool->events(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-02")));
            ADD_FAILURE() << "listed without access";
        } catch (const CalendarTool::CalendarError &e) {
            EXPECT_EQ(e.description(), CalendarTool::CalendarError::denied().description());
        }
    };
    expectDenied();
    ASSERT_EQ(alerts->requests().size(), 1);
    EXPECT_EQ(alerts->requests()[0].buttons, (QStringList{QStringLiteral("Allow"), QStringLiteral("Don't Allow")}));
    // The prompt text names the folder that would be read.
    EXPECT_TRUE(alerts->requests()[0].information.contains(root));
    EXPECT_EQ(platformCalendarAuthorizationStatus(), CalendarAuthorizationStatus::denied);
    // The answer is stored as the string "denied", so later calls are decided without asking.
    EXPECT_EQ(defaults->string(QStringLiteral("calendarAuthorization")), QStringLiteral("denied"));

    // A listing and requestFullAccess both see the stored denial, and the request count stays at
    // one.
    expectDenied(); // decided: no second prompt
    EXPECT_FALSE(await(tool->requestFullAccess()));
    EXPECT_EQ(alerts->requests().size(), 1);

    // A new presenter starts with no requests and no scripted answer, which this test expects to
    // give "Allow"; askCalendarAccessAgain prompts even though a decision is stored.
    alerts = std::make_shared<ScriptedAlertPresenter>(); // asked again from the settings window: "Allow"
    AlertPresenter::setShared(alerts);
    EXPECT_TRUE(await(askCalendarAccessAgain()));
    EXPECT_EQ(alerts->requests().size(), 1);
    EXPECT_EQ(platformCalendarAuthorizationStatus(), CalendarAuthorizationStatus::fullAccess);

    // Any stored value other than fullAccess, including an unknown one, must not count as full
    // access.
    for (const char *raw : {"restricted", "writeOnly", "bogus"}) {
        defaults->setString(QStringLiteral("calendarAuthorization"), QString::fromLatin1(raw));
        EXPECT_NE(platformCalendarAuthorizationStatus(), CalendarAuthorizationStatus::fullAccess);
    }
}

TEST_F(VdirCalendarTest, strangeRulesAndFilesNeverHang) {
    const QString odd = root + QStringLiteral("/odd");
    // A daily rule from 1900, an unknown zone (read as local time), a file too large to be an
    // event. Rules by the second or minute are in hostileRepeatRulesAreBounded.
    writeFile(odd + QStringLiteral("/forever.ics"),
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:f\r\nDTSTART:19000101T120000Z\r\nDTEND:19000101T130000Z\r\n"
              "RRULE:FREQ=DAILY\r\nSUMMARY:Daily\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Gym repeats on Mondays and Wednesdays at 18:00 Paris time from 2000 to 2030; in the week of
    // 3 March it falls on the 3rd and the 5th, both at +01:00.
    writeFile(odd + QStringLiteral("/gym.ics"),
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:g\r\nDTSTART;TZID=Europe/Paris:20000103T180000\r\n"
              "DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20300101T000000Z\r\nSUMMARY:Gym\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n");
    writeFile(odd + QStringLiteral("/zone.ics"),
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Mars/Olympus:20250305T120000\r\n"
              "SUMMARY:Floating\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Five megabytes with no iCalendar structure; the listing must still succeed without it.
    writeFile(odd + QStringLiteral("/huge.ics"), QByteArray(5 * 1024 * 1024, 'A'));
    const QString week = await(tool->events(QStringLiteral("2025-03-03"), QStringLiteral("2025-03-10")));
    QStringList gym;
    for (const QString &l : week.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("- Gym"))) gym.append(l.mid(8, 25));
    EXPECT_EQ(gym,
              (QStringList{QStringLiteral("2025-03-03T18:00:00+01:00"), QStringLiteral("2025-03-05T18:00:00+01:00")}));
    const QString listing = await(tool->events(QStringLiteral("2025-03-05"), QStringLiteral("2025-03-06")));
    EXPECT_THAT(listing.toStdString(), HasSubstr("Floating | 2025-03-05T12:00:00+01:00"));
    // The 1900 daily rule still lands at 12:00Z, which is 13:00 Paris time, after more than 45,000
    // earlier days.
    EXPECT_THAT(listing.toStdString(), HasSubstr("- Daily | 2025-03-05T13:00:00+01:00"));
}

TEST_F(VdirCalendarTest, hostileRepeatRulesAreBounded) {
    // A bare VEVENT; calendar wraps one or more of these in a VCALENDAR.
    auto vevent = [](const QString &uid, const char *start, const char *rule, const QString &summary) {
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2\r\nRRULE:%3\r\nSUMMARY:%4\r\nEND:VEVENT\r\n")
            .arg(uid, QString::fromLatin1(start), QString::fromLatin1(rule), summary)
            .toUtf8();
    };
    auto calendar = [](const QByteArray &events) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
    };
    // One hundred events repeating every minute from 2020. Each gives 1440 starts on 5 March, so
    // the 200 earliest are all hundred at 00:00 and again at 00:01, ending with S099 at 00:01.
    // Titles therefore order events that start together.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += vevent(QStringLiteral("m%1").arg(i), "20200101T000000Z", "FREQ=MINUTELY",
                          QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
    struct Row {
        const char *name;
        QByteArray file;
        const char *from, *to;
        int lines;                // lines listed; 0: the read fails
        const char *first, *last; // the first and last listed starts, as "title | start"
    };
    // The 30 February rule never matches. Over one day it costs nothing visible and only Lunch is
    // listed, but over a month the read fails with an error naming the event and its calendar. The
    // by-second rule fills all 200 places from midnight, covering seconds 0 to 199, so its last
    // start is 00:03:19 and Lunch at noon is cut.
    const Row rows[] = {
        {"never matches",
         calendar(vevent(QStringLiteral("i"), "20250101T000000Z", "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
                         QStringLiteral("Never"))),
         "2025-03-05", "2025-03-06", 1, "Lunch | 2025-03-05T12:00:00+01:00", "Lunch | 2025-03-05T12:00:00+01:00"},
        {"never matches, long range",
         calendar(vevent(QStringLiteral("i"), "20250101T000000Z", "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30",
                         QStringLiteral("Never"))),
         "2025-03-01", "2025-03-31", 0, "", ""},
        {"endless by the second",
         calendar(vevent(QStringLiteral("s"), "20200101T000000Z", "FREQ=SECONDLY", QStringLiteral("Tick"))),
         "2025-03-05", "2025-03-06", 200, "Tick | 2025-03-05T00:00:00+01:00", "Tick | 2025-03-05T00:03:19+01:00"},
        // 7-minute steps from 00:03 on 1 January 2020 fall at midnight Paris time on 5 March 2025;
        // lunch takes one of the 200 places.
        {"endless by the minute",
         calendar(vevent(QStringLiteral("m"), "20200101T000300Z", "FREQ=MINUTELY;INTERVAL=7", QStringLiteral("Tock"))),
         "2025-03-05", "2025-03-06", 200, "Tock | 2025-03-05T00:00:00+01:00", "Tock | 2025-03-05T23:06:00+01:00"},
        // A day has no seconds to repeat by: listed once, not once per second of the day.
        {"all day by the second",
         calendar(vevent(QStringLiteral("d"), "20250301", "FREQ=SECONDLY;BYSECOND=1,2;COUNT=100000",
                         QStringLiteral("Day"))),
         "2025-03-01", "2025-03-02", 1, "Day | 2025-03-01", "Day | 2025-03-01"},
        {"a hundred by the minute", calendar(hundred), "2025-03-05", "2025-03-06", 200,
         "S000 | 2025-03-05T00:00:00+01:00", "S099 | 2025-03-05T00:01:00+01:00"},
    };
    const QString hostile = root + QStringLiteral("/hostile");
    // Lunch, a single occurrence at 11:00Z (12:00 Paris time) in home, marks how far each row's
    // listing reaches; the part order COUNT before FREQ is accepted.
    writeFile(root + QStringLiteral("/home/lunch.ics"),
              calendar(vevent(QStringLiteral("l"), "20250305T110000Z", "COUNT=1;FREQ=DAILY", QStringLiteral("Lunch"))));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty hostile calendar, so only its own rule file is read.
        QDir(hostile).removeRecursively();
        writeFile(hostile + QStringLiteral("/rule.ics"), row.file);
        const QString from = QString::fromLatin1(row.from), to = QString::fromLatin1(row.to);
        // A row with no lines expects the read to fail with the "too costly" message instead of
        // returning a listing.
        if (row.lines == 0) {
            try {
                await(tool->events(from, to));
                ADD_FAILURE() << "listed";
            } catch (const MizzError &e) {
                EXPECT_THAT(e.description().toStdString(),
                            HasSubstr("“Never” in “hostile” repeats in a way too costly"));
            }
            continue;
        }
        const QStringList lines = await(tool->events(from, to)).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), row.lines);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("- ") + QString::fromLatin1(row.first)))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("- ") + QString::fromLatin1(row.last)))
            << lines.last().toStdString();
    }
    // Nothing is left behind: the next read works.
    QDir(hostile).removeRecursively();
    // After a failed read the store still lists normally, so the failure left no state behind.
    EXPECT_THAT(await(tool->events(QStringLiteral("2025-03-05"), QStringLiteral("2025-03-06"))).toStdString(),
                HasSubstr("- Lunch |"));
}

TEST_F(VdirCalendarTest, anEventFileOnlyAppearsWhole) {
    // The final name appears once, on a file already written in full (a rename, or a link of
    // an unnamed temporary file), and is never written through.
    const QString home = root + QStringLiteral("/home");
    // Non-blocking: once the queue is drained, read returns -1 and the loop below ends.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Any creation, modification, write-close or move into home is recorded while the event is
    // created.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(home).constData(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO),
              0);
    await(tool->create(QStringLiteral("Whole"), QStringLiteral("2025-03-12T19:00:00+01:00"),
                       QStringLiteral("2025-03-12T21:00:00+01:00"), {}, QString(200000, QLatin1Char('x'))));
    QStringList appeared, writtenIn;
    alignas(inotify_event) char buffer[64 * 1024];
    // Creation has finished by now, so every event it caused is already queued.
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            // A zero length marks an event about the watched folder itself, which has no name.
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (name.endsWith(QStringLiteral(".ics")))
                (e->mask & (IN_MOVED_TO | IN_CREATE) ? appeared : writtenIn).append(name);
            // Each record is the fixed header followed by len bytes of padded name.
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(watch);
    ASSERT_EQ(appeared.size(), 1);
    EXPECT_EQ(writtenIn, QStringList());
    // And no temporary file is left next to it.
    QStringList expected{QStringLiteral("corrupt.ics"), QStringLiteral("dentist.ics"), QStringLiteral("displayname"),
                         QStringLiteral("holiday.ics"), appeared.first()};
    expected.sort();
    // Home must hold only the four fixture files and the new event.
    EXPECT_EQ(filesUnder(home), expected);
    EXPECT_THAT(await(tool->events(QStringLiteral("2025-03-12"), QStringLiteral("2025-03-13"))).toStdString(),
                HasSubstr("- Whole |"));
}

// The store keeps what it parsed; each later listing must still see every change on disk, as
// a store reading for the first time does.
TEST_F(VdirCalendarTest, listingsFollowChangedAddedAndRemovedFiles) {
    const QString from = QStringLiteral("2025-03-01"), to = QStringLiteral("2025-04-01");
    // This first listing gives the store the fixture files to keep.
    const QString before = await(tool->events(from, to));
    EXPECT_THAT(before.toStdString(), HasSubstr("Dentist"));

    struct Change {
        const char *name;
        std::function<void()> apply;
        const char *listed;    // now in the listing
        const char *notListed; // no longer in it
    };
    // Changes are applied in order and build on each other: the rename replaces the review added
    // earlier, and the calendar removed is the one added just before it.
    const std::vector<Change> changes = {
        {"rewritten in place",
         [&] {
             // The file is truncated and rewritten at the same path rather than replaced, so only
             // its content changes; the new start, 14:00Z, is still 6 March.
             QFile file(root + QStringLiteral("/home/dentist.ics"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(event(QStringLiteral("dentist"), QStringLiteral("20250306T140000Z"),
                              QStringLiteral("Orthodontist check"))
                            .replace("DURATION:PT30M", "DURATION:PT1H"));
         },
         "Orthodontist check", "Dentist |"},
        {"added",
         [&] {
             writeFile(root + QStringLiteral("/work/review.ics"),
                       event(QStringLiteral("review"), QStringLiteral("20250320T100000Z"), QStringLiteral("Review")));
         },
         "Review", nullptr},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(root + QStringLiteral("/home/holiday.ics"))); }, nullptr,
         "Holiday"},
        {"replaced by a rename",
         [&] {
             // The replacement is written under a hidden name without .ics, then moved over
             // review.ics after the old file is removed.
             writeFile(root + QStringLiteral("/work/.tmp"),
                       event(QStringLiteral("review"), QStringLiteral("20250321T100000Z"), QStringLiteral("Retro")));
             ASSERT_TRUE(QFile::remove(root + QStringLiteral("/work/review.ics")));
             ASSERT_TRUE(QFile::rename(root + QStringLiteral("/work/.tmp"), root + QStringLiteral("/work/review.ics")));
         },
         "Retro", "Review"},
        {"new calendar",
         [&] {
             // A calendar folder that did not exist at the first listing.
             writeFile(root + QStringLiteral("/club/displayname"), "Club\n");
             writeFile(root + QStringLiteral("/club/chess.ics"),
                       event(QStringLiteral("chess"), QStringLiteral("20250315T170000Z"), QStringLiteral("Chess")));
         },
         "Chess | ", nullptr},
        {"calendar removed", [&] { ASSERT_TRUE(QDir(root + QStringLiteral("/club")).removeRecursively()); }, nullptr,
         "Chess"},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        const QString listing = await(tool->events(from, to));
        if (change.listed) {
            EXPECT_THAT(listing.toStdString(), HasSubstr(change.listed));
        }
        if (change.notListed) {
            EXPECT_THAT(listing.toStdString(), ::testing::Not(HasSubstr(change.notListed)));
        }
        // A new store reads everything from disk, and the reused store's listing must match it
        // exactly.
        StoreCalendarTool fresh(std::make_shared<VdirCalendarStore>());
        EXPECT_EQ(listing, await(fresh.events(from, to)));
    }
}
