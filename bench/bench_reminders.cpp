// Reminders: building the schedule from the calendars off the main thread, and the main
// thread's part of a calendar change (taking the new schedule and sleeping until its next one).
#include "integrations/VdirCalendarStore.h"
#include "platform/Clock.h"
#include "reminders/ReminderScheduler.h"
#include "reminders/Reminders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QDateTime now(QDate(2025, 3, 12), QTime(8, 0), QTimeZone::utc());

void write(const QString &path, const QByteArray &data) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(data);
}

// Events every 105 minutes over a year in three calendars; every 25th repeats weekly (until a
// date, for a count with an exception, or on two weekdays), every third has an alarm.
void writeCalendars(const QTemporaryDir &dir, int events) {
    for (int i = 0; i < events; ++i) {
        const QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc()).addSecs(qint64(i) * 6300);
        QString extra;
        if (i % 25 == 0)
            extra = i % 75 == 0   ? QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20261231T000000Z\r\n")
                    : i % 50 == 0 ? QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=30\r\nEXDATE:%1\r\n")
                                        .arg(start.addDays(7).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                                  : QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n");
        if (i % 3 == 0) extra += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n");
        write(dir.filePath(QStringLiteral("cal%1/e%2.ics").arg(i % 3).arg(i)),
              QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e%1\r\nDTSTART:%2\r\n"
                             "DURATION:PT45M\r\n%3SUMMARY:Event %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                  .arg(i)
                  .arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")), extra)
                  .toUtf8());
    }
}

ReminderSchedule::Rules rules() {
    ReminderSchedule::Rules r;
    r.remindMe = 10;
    r.zone = QTimeZone(QByteArrayLiteral("Europe/Paris"));
    return r;
}

// What the worker does on a calendar change: the events around the next day read from the warm
// index (series expanded, alarms read) and the schedule built.
void BM_ReminderSchedule_Warm(benchmark::State &state) {
    QTemporaryDir dir;
    writeCalendars(dir, int(state.range(0)));
    auto index = std::make_shared<VdirCalendarStore::Index>();
    const QDateTime from = now.addSecs(-ReminderSchedule::missedWindowSeconds);
    const QDateTime to = now.addSecs(ReminderScheduler::horizonSeconds);
    Reminders::read(index, dir.path(), rules(), from, to);
    qsizetype built = 0;
    for (auto _ : state) built = Reminders::read(index, dir.path(), rules(), from, to).size();
    state.counters["reminders"] = double(built);
}
BENCHMARK(BM_ReminderSchedule_Warm)->Arg(5000)->Unit(benchmark::kMillisecond);

// The schedule's own part: every occurrence of the year's 5,000 events (series expanded) to
// reminders, the whole year at once.
void BM_ReminderSchedule_BuildYear(benchmark::State &state) {
    QTemporaryDir dir;
    writeCalendars(dir, int(state.range(0)));
    VdirCalendarStore::Index index;
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QList<CalendarEvent> events = index.read(dir.path(), from, from.addYears(1), rules().zone, true);
    qsizetype built = 0;
    for (auto _ : state) built = ReminderSchedule::build(events, rules(), from, from.addYears(1)).size();
    state.counters["occurrences"] = double(events.size());
    state.counters["reminders"] = double(built);
}
BENCHMARK(BM_ReminderSchedule_BuildYear)->Arg(5000)->Unit(benchmark::kMillisecond);

// The main thread's part of a calendar change: the built schedule taken in, what is due shown,
// and the one sleep set for the next reminder. The source answers at once, so the whole change
// runs here.
void BM_ReminderCalendarChange_MainThread(benchmark::State &state) {
    QTemporaryDir dir;
    writeCalendars(dir, int(state.range(0)));
    VdirCalendarStore::Index index;
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QList<CalendarEvent> events = index.read(dir.path(), from, from.addYears(1), rules().zone, true);
    const QList<Reminder> year = ReminderSchedule::build(events, rules(), from, from.addYears(1));
    ManualClock clock(now);
    auto source = [year](QDateTime, QDateTime) -> QCoro::Task<QList<Reminder>> { co_return year; };
    ReminderScheduler scheduler(source, std::make_unique<ReminderState>(), &clock);
    scheduler.setEnabled(true);
    for (auto _ : state) scheduler.rebuild();
    state.counters["reminders"] = double(year.size());
}
BENCHMARK(BM_ReminderCalendarChange_MainThread)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
