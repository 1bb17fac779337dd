/*
 * Exercises the calendar tool against an in-memory store: the permission gate that runs before any
 * date is read, the strict parser for ISO 8601 text, the range limits, the text a listing or
 * creation returns, and errors passed back from the store. FakeCalendarStore stands in for the
 * platform calendar. Each test sets its authorization status, what a prompt changes, its stored
 * events and its failures, and the store records prompts, the asked range and saved events. Most
 * tests drive StoreCalendarTool through the fixture, whose tool shares that store and works in the
 * Paris zone, and compare exact strings or error descriptions.
 */
#include "support/ErrorOf.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "integrations/CalendarStore.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Paris is at +01:00 in March and +02:00 in July, so one zone checks both offsets; the fixture and
// the date-only parse rows rely on this.
const QTimeZone paris(QByteArrayLiteral("Europe/Paris"));

// Parses an ISO 8601 literal and converts it to UTC, so test instants compare equal to the tool's
// results whatever offset they were written in.
QDateTime utc(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }

// A store that answers from memory and records what the tool asked.
class FakeCalendarStore : public CalendarStore {
public:
    // What authorizationStatus reports; the tool reads it both before and after a prompt.
    CalendarAuthorizationStatus status = CalendarAuthorizationStatus::fullAccess;
    // When set, a prompt overwrites status with this value, which is how a test decides the
    // outcome of asking.
    std::optional<CalendarAuthorizationStatus> statusAfterRequest;
    bool requestThrows = false;
    // Counts prompts, including ones that then throw, so tests can prove that no prompt happened
    // or exactly how many did.
    int requests = 0;
    QList<CalendarEvent> stored;
    // The last start and end passed to events; it stays empty when the tool refuses before
    // reaching the store.
    std::optional<std::pair<QDateTime, QDateTime>> askedRange;
    // Resetting this makes creation fail with the no-writable-calendar error instead of saving.
    std::optional<CalendarInfo> defaultCalendar = CalendarInfo{QStringLiteral("work"), QStringLiteral("Work")};
    bool saveThrows = false;
    QList<NewCalendarEvent> saved;

    CalendarAuthorizationStatus authorizationStatus() const override { return status; }
    // The counter is raised before the throw, so a failing prompt still counts; the tool ignores
    // the returned true and checks status again instead.
    QCoro::Task<bool> requestFullAccess() override {
        ++requests;
        if (requestThrows) throw MizzError(QStringLiteral("The prompt could not be shown."));
        if (statusAfterRequest) status = *statusAfterRequest;
        co_return true; // the flag must not matter
    }
    QCoro::Task<QList<CalendarEvent>> events(QDateTime start, QDateTime end) override {
        askedRange = {start, end};
        co_return stored;
    }
    QCoro::Task<std::optional<CalendarInfo>> defaultCalendarForNewEvents() override { co_return defaultCalendar; }
    // The event is recorded only after the throw check, so a failed save leaves saved empty.
    QCoro::Task<void> save(NewCalendarEvent event, CalendarInfo) override {
        if (saveThrows) throw MizzError(QStringLiteral("The disk is full."));
        saved.append(event);
        co_return;
    }
};


// The refusal texts come from the error types, so tests compare descriptions without restating the
// wording.
const QString denied = CalendarTool::CalendarError::denied().description();
const QString invalidRange = CalendarTool::CalendarError::invalidRange().description();

class CalendarToolTest : public ToolsTest {
protected:
    std::shared_ptr<FakeCalendarStore> store = std::make_shared<FakeCalendarStore>();
    // Shares the fake store with the test, and reads date-only input and writes output in Paris
    // time.
    StoreCalendarTool tool{store, paris};
};

} // namespace

// Each row turns a UTC instant into local wall time with its offset and zone name. For example,
// 09:00Z in Paris is 10:00+01:00 in March but 11:00+02:00 in July, UTC is written with Z, and New
// York moves the first of January back to the previous day.
TEST(CalendarFormat, formatLocalWritesOffsetAndZone) {
    struct Row {
        const char *zone;
        const char *instant;
        const char *expected;
    };
    const Row rows[] = {
        {"Europe/Paris", "2025-03-04T09:00:00Z", "2025-03-04T10:00:00+01:00 [Europe/Paris local time]"},
        {"Europe/Paris", "2025-07-04T09:00:00Z", "2025-07-04T11:00:00+02:00 [Europe/Paris local time]"},
        {"UTC", "2025-03-04T09:00:05Z", "2025-03-04T09:00:05Z [UTC local time]"},
        {"America/New_York", "2025-01-01T03:30:00Z", "2024-12-31T22:30:00-05:00 [America/New_York local time]"},
        {"Asia/Kolkata", "2025-03-04T00:00:00Z", "2025-03-04T05:30:00+05:30 [Asia/Kolkata local time]"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CalendarTool::formatLocal(utc(row.instant), QTimeZone(QByteArray(row.zone))),
                  QString::fromUtf8(row.expected));
}

// Three forms are accepted: a date-time with seconds and a Z or ±hh:mm offset (with an optional
// fraction), and a bare date read as midnight in the given zone, so 2025-03-04 in Paris is
// 2025-03-03T23:00Z. Anything else fails with one message quoting the input: no zone, a wrong
// separator or case, surrounding whitespace, unpadded fields, impossible dates or times, offsets
// without a colon or out of range, and missing seconds.
TEST(CalendarParse, acceptsTheThreeFormsAndNothingElse) {
    struct Row {
        const char *text;
        const char *expectedUtc; // null: invalidDate
    };
    const Row rows[] = {
        {"2025-03-04T10:00:00.250+01:00", "2025-03-04T09:00:00.250Z"},
        {"2025-03-04T10:00:00.5Z", "2025-03-04T10:00:00.500Z"},
        {"2025-03-04T10:00:00Z", "2025-03-04T10:00:00.000Z"},
        {"2025-03-04T10:00:00-05:30", "2025-03-04T15:30:00.000Z"},
        {"2025-03-04", "2025-03-03T23:00:00.000Z"}, // midnight in Paris
        {"2025-07-04", "2025-07-03T22:00:00.000Z"},
        {"2025-03-04T10:00:00", nullptr}, // no zone
        {"2025-03-04 10:00:00Z", nullptr},
        {"2025-03-04t10:00:00z", nullptr},
        {" 2025-03-04", nullptr}, // not trimmed
        {"2025-03-04\n", nullptr},
        {"2025-3-4", nullptr},
        {"2025-02-30", nullptr},
        {"2025-13-01T00:00:00Z", nullptr},
        {"2025-03-04T24:00:00Z", nullptr},
        {"2025-03-04T10:60:00Z", nullptr},
        {"2025-03-04T10:00:00+0100", nullptr},
        {"2025-03-04T10:00:00+25:00", nullptr},
        {"2025-03-04T10:00Z", nullptr},
        {"tomorrow", nullptr},
        {"", nullptr},
        {"\xd9\xa2\xd9\xa0\xd9\xa2\xd9\xa5-03-04", nullptr}, // Arabic-Indic digits
        {"2025-03-04T10:00:00.Z", nullptr},
        {"'; DROP TABLE events; --", nullptr},
    };
    for (const Row &row : rows) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(row.text);
        if (row.expectedUtc) {
            // A fraction of .5 expands to 500 ms, and offsets are applied, so 10:00-05:30 becomes
            // 15:30Z.
            EXPECT_EQ(StoreCalendarTool::parse(text, paris).toUTC().toString(Qt::ISODateWithMs),
                      QString::fromLatin1(row.expectedUtc));
        } else {
            // The error quotes the text exactly as given, inside curly quotes, with no trimming.
            EXPECT_EQ(errorOf([&] { StoreCalendarTool::parse(text, paris); }),
                      QStringLiteral("Could not understand calendar date “") + text +
                          QStringLiteral("”. Use an ISO 8601 date and time."));
        }
    }
    // A NUL inside the text is quoted back, never cut.
    const QString withNul = QStringLiteral("2025-03-04") + QChar(0) + QStringLiteral("x");
    // Checking containment instead of equality shows that the whole text, including what follows
    // the NUL, reaches the message.
    EXPECT_TRUE(errorOf([&] { StoreCalendarTool::parse(withNul, paris); }).contains(withNul));
}

// Denied, restricted and write-only statuses all refuse with the same error even when both dates
// are garbage, so the permission check runs before parsing; no prompt is shown and the store is
// never queried.
TEST_F(CalendarToolTest, permissionComesBeforeDatesAndNeverPromptsWhenDecided) {
    for (auto status : {CalendarAuthorizationStatus::denied, CalendarAuthorizationStatus::restricted,
                        CalendarAuthorizationStatus::writeOnly}) {
        store->status = status;
        EXPECT_EQ(errorOf([&] { await(tool.events(QStringLiteral("bad"), QStringLiteral("worse"))); }), denied);
        EXPECT_EQ(errorOf([&] {
                      await(tool.create(QStringLiteral("x"), QStringLiteral("bad"), QStringLiteral("bad"), {}, {}));
                  }),
                  denied);
    }
    EXPECT_EQ(store->requests, 0);
    EXPECT_FALSE(store->askedRange);
}

// A notDetermined status triggers one prompt, and access then depends only on the status read
// afterwards, never on the prompt's return value.
TEST_F(CalendarToolTest, undeterminedPermissionAsksAndTrustsOnlyTheStatusAfterwards) {
    store->status = CalendarAuthorizationStatus::notDetermined;
    // The request answers "granted" but the status says otherwise: refused.
    store->statusAfterRequest = CalendarAuthorizationStatus::writeOnly;
    EXPECT_EQ(errorOf([&] { await(tool.events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"))); }), denied);
    EXPECT_EQ(store->requests, 1);

    // The status is reset here because the previous call's prompt changed it to writeOnly.
    store->status = CalendarAuthorizationStatus::notDetermined;
    store->requestThrows = true;
    // An exception thrown by the prompt reaches the caller with its own message.
    EXPECT_EQ(errorOf([&] { await(tool.events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"))); }),
              QStringLiteral("The prompt could not be shown."));

    store->requestThrows = false;
    store->statusAfterRequest = CalendarAuthorizationStatus::fullAccess;
    // With full access and no stored events, the listing is a fixed sentence.
    EXPECT_EQ(await(tool.events(QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"))),
              QStringLiteral("No calendar events in that range."));
    // There was one prompt per events call above, three in all; requestFullAccess now sees
    // fullAccess and does not prompt again.
    EXPECT_TRUE(await(tool.requestFullAccess()));
    EXPECT_EQ(store->requests, 3); // already granted: no further prompt
}

// When both dates are bad, the error names the start; when create has a valid start, the bad end
// is the one reported.
TEST_F(CalendarToolTest, startIsParsedBeforeEnd) {
    EXPECT_THAT(errorOf([&] { await(tool.events(QStringLiteral("first"), QStringLiteral("second"))); }).toStdString(),
                HasSubstr("“first”"));
    EXPECT_THAT(
        errorOf([&] {
            await(tool.create(QStringLiteral("t"), QStringLiteral("2025-03-04"), QStringLiteral("second"), {}, {}));
        }).toStdString(),
        HasSubstr("“second”"));
}

// A listing needs the end after the start and a span of at most 31 days: March 1 to April 1 is
// exactly 31 days, and one more second is refused. Creation only needs the end after the start, so
// a whole-year event passes. Equal or reversed bounds fail both.
TEST_F(CalendarToolTest, rangeRules) {
    struct Row {
        const char *start;
        const char *end;
        bool listingOk;
        bool creationOk;
    };
    const Row rows[] = {
        {"2025-03-01T00:00:00Z", "2025-04-01T00:00:00Z", true, true},  // exactly 31 days
        {"2025-03-01T00:00:00Z", "2025-04-01T00:00:01Z", false, true}, // one second more
        {"2025-03-04T10:00:00Z", "2025-03-04T10:00:00Z", false, false},
        {"2025-03-04T10:00:00Z", "2025-03-04T09:00:00Z", false, false},
        {"2025-03-04T10:00:00Z", "2025-03-07T10:00:00Z", true, true}, // a 3-day event
        {"2025-01-01", "2025-12-31", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.start) + " " + row.end);
        const QString start = QString::fromLatin1(row.start), end = QString::fromLatin1(row.end);
        const QString listing = errorOf([&] { await(tool.events(start, end)); });
        EXPECT_EQ(listing == invalidRange, !row.listingOk);
        const QString creation = errorOf([&] { await(tool.create(QStringLiteral("Trip"), start, end, {}, {})); });
        EXPECT_EQ(creation == invalidRange, !row.creationOk);
    }
    // At least one accepted listing must have reached the store.
    ASSERT_TRUE(store->askedRange);
}

// Events print one per line, sorted by start, with events lacking a start placed last. The all-day
// flag and the location are added only when set, so an empty-string location still prints
// "location: " while nullopt prints nothing. A missing title, time or calendar gets fixed words.
TEST_F(CalendarToolTest, listingLinesSortedWithMissingPartsLast) {
    CalendarEvent bare; // no title, start, end or calendar
    CalendarEvent holiday{QStringLiteral("Holiday"),
                          utc("2025-03-03T23:00:00Z"),
                          utc("2025-03-04T23:00:00Z"),
                          QStringLiteral("Home"),
                          true,
                          QStringLiteral("Lyon")};
    CalendarEvent meeting{QStringLiteral("Review"),
                          utc("2025-03-04T09:00:00Z"),
                          utc("2025-03-04T10:00:00Z"),
                          QStringLiteral("Work"),
                          false,
                          QString()};
    CalendarEvent early{QStringLiteral("Early"),
                        utc("2025-03-01T08:00:00Z"),
                        utc("2025-03-01T09:00:00Z"),
                        QStringLiteral("Work"),
                        false,
                        std::nullopt};
    // The events are stored out of order with the bare one first, so the output order must come
    // from the tool's sorting.
    store->stored = {bare, holiday, meeting, early};
    const QString listing = await(tool.events(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-08")));
    EXPECT_EQ(listing,
              QStringLiteral("- Early | 2025-03-01T09:00:00+01:00 [Europe/Paris local time] to "
                             "2025-03-01T10:00:00+01:00 [Europe/Paris local time] | Work\n"
                             "- Holiday | 2025-03-04T00:00:00+01:00 [Europe/Paris local time] to "
                             "2025-03-05T00:00:00+01:00 [Europe/Paris local time] | Home | all-day | location: Lyon\n"
                             "- Review | 2025-03-04T10:00:00+01:00 [Europe/Paris local time] to "
                             "2025-03-04T11:00:00+01:00 [Europe/Paris local time] | Work | location: \n"
                             "- Untitled | unknown to unknown | Unknown calendar"));
    // The date-only start 2025-03-01 is sent to the store as midnight in Paris, which is 23:00Z on
    // the previous day.
    EXPECT_EQ(store->askedRange->first, utc("2025-02-28T23:00:00Z"));
}

// The title is kept as typed, quotes, spaces and newline included, in both the saved event and the
// confirmation. A whitespace-only location becomes nullopt, and notes are trimmed at both ends.
TEST_F(CalendarToolTest, creationTrimsOptionalFieldsAndConfirms) {
    const QString title = QStringLiteral("  Lunch with \"Ana\"\n");
    const QString text = await(tool.create(title, QStringLiteral("2025-03-04T12:00:00+01:00"),
                                           QStringLiteral("2025-03-04T13:00:00+01:00"), QStringLiteral("   \n "),
                                           QStringLiteral("\n Bring the book \t")));
    EXPECT_EQ(text, QStringLiteral("Created “") + title +
                        QStringLiteral("” in Work for 2025-03-04T12:00:00+01:00 [Europe/Paris local time] to "
                                       "2025-03-04T13:00:00+01:00 [Europe/Paris local time]."));
    ASSERT_EQ(store->saved.size(), 1);
    EXPECT_EQ(store->saved[0].title, title);
    EXPECT_EQ(store->saved[0].location, std::nullopt);
    EXPECT_EQ(store->saved[0].notes, QStringLiteral("Bring the book"));
    // The start 12:00+01:00 is stored as 11:00Z, while the confirmation shows the local form
    // again.
    EXPECT_EQ(store->saved[0].start, utc("2025-03-04T11:00:00Z"));
}

// A throwing save passes its own message up. A missing default calendar fails before save is
// called, so nothing is recorded in either case.
TEST_F(CalendarToolTest, creationFailures) {
    store->saveThrows = true;
    EXPECT_EQ(
        errorOf([&] {
            await(tool.create(QStringLiteral("x"), QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"), {}, {}));
        }),
        QStringLiteral("The disk is full."));
    store->defaultCalendar.reset();
    EXPECT_EQ(
        errorOf([&] {
            await(tool.create(QStringLiteral("x"), QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05"), {}, {}));
        }),
        QStringLiteral("No writable default calendar is available."));
    EXPECT_TRUE(store->saved.isEmpty());
}

// Every status converts to its raw string and back unchanged, and an unrecognised string yields no
// status.
TEST(CalendarAuthorization, rawValuesRoundTrip) {
    for (auto s : {CalendarAuthorizationStatus::notDetermined, CalendarAuthorizationStatus::restricted,
                   CalendarAuthorizationStatus::denied, CalendarAuthorizationStatus::fullAccess,
                   CalendarAuthorizationStatus::writeOnly})
        EXPECT_EQ(calendarAuthorizationFromRawValue(calendarAuthorizationRawValue(s)), s);
    EXPECT_EQ(calendarAuthorizationFromRawValue(QStringLiteral("FullAccess")), std::nullopt);
}
