// The file work behind the three integrations, at sizes a real user has: a synced vdir with
// thousands of events (one of them a daily event for decades), a music folder of thousands
// of files, a notes folder of a thousand notes. Each runs on a worker thread in the app; these
// figures say how long the model waits for a tool result.
#include "integrations/FolderMusicLibrary.h"
#include "integrations/FolderNotesTool.h"
#include "integrations/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void write(const QString &path, const QByteArray &data) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(data);
}

QByteArray wav() {
    QByteArray header("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00"
                      "\x02\x00\x10\x00data\x00\x00\x00\x00",
                      44);
    return header;
}

// Events spread over a year in three calendars, plus a daily event since 1990; with
// `series`, every 25th event repeats weekly (some until a date, some for a count, some with an
// exception and a moved occurrence).
void writeCalendars(const QTemporaryDir &dir, int events, bool series) {
    for (int i = 0; i < events; ++i) {
        const QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc()).addSecs(qint64(i) * 6300);
        const QString stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        QString rule;
        if (series && i % 25 == 0) {
            rule = i % 75 == 0   ? QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20261231T000000Z\r\n")
                   : i % 50 == 0 ? QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=30\r\nEXDATE:%1\r\n")
                                       .arg(start.addDays(7).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                                 : QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n");
        }
        write(dir.filePath(QStringLiteral("cal%1/e%2.ics").arg(i % 3).arg(i)),
              QStringLiteral(
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e%1\r\nDTSTART:%2\r\n"
                  "DURATION:PT45M\r\n%3SUMMARY:Event %1\r\nLOCATION:Room %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                  .arg(i)
                  .arg(stamp, rule)
                  .toUtf8());
    }
    write(dir.filePath(QStringLiteral("cal0/daily.ics")),
          "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nDTSTART;TZID=Europe/Paris:19900101T073000\r\n"
          "DURATION:PT15M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Vitamins\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

// A month read from a store that has read the calendars before: only the files' times and
// sizes are checked, and only events that can touch the month are expanded. The first read
// (`cold_ms`, on the worker in the app) parses every file.
void BM_VdirListingOneMonth_Warm(benchmark::State &state) {
    QTemporaryDir dir;
    const int events = int(state.range(0));
    writeCalendars(dir, events, true);
    const QDateTime from(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
    const QTimeZone paris(QByteArrayLiteral("Europe/Paris"));
    VdirCalendarStore::Index index;
    QElapsedTimer cold;
    cold.start();
    const auto first = index.read(dir.path(), from, from.addDays(31), paris);
    state.counters["cold_ms"] = double(cold.nsecsElapsed()) / 1e6;
    if (first != VdirCalendarStore::readEvents(dir.path(), from, from.addDays(31), paris))
        state.SkipWithError("the index lists other events than a fresh read");
    qsizetype listed = 0;
    for (auto _ : state) {
        const auto found = index.read(dir.path(), from, from.addDays(31), paris);
        listed = found.size();
        benchmark::DoNotOptimize(found.size());
    }
    state.counters["files"] = events + 1;
    state.counters["occurrences"] = double(listed);
}
BENCHMARK(BM_VdirListingOneMonth_Warm)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Events spread over a year in three calendars, plus a daily event since 1990.
void BM_VdirListingOneMonth(benchmark::State &state) {
    QTemporaryDir dir;
    const int events = int(state.range(0));
    for (int i = 0; i < events; ++i) {
        const QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc()).addSecs(qint64(i) * 6300);
        write(
            dir.filePath(QStringLiteral("cal%1/e%2.ics").arg(i % 3).arg(i)),
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e%1\r\nDTSTART:%2\r\n"
                           "DURATION:PT45M\r\nSUMMARY:Event %1\r\nLOCATION:Room %1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                .arg(i)
                .arg(start.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")))
                .toUtf8());
    }
    write(dir.filePath(QStringLiteral("cal0/daily.ics")),
          "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:d\r\nDTSTART;TZID=Europe/Paris:19900101T073000\r\n"
          "DURATION:PT15M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Vitamins\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const QDateTime from(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc());
    const QTimeZone paris(QByteArrayLiteral("Europe/Paris"));
    for (auto _ : state) {
        const auto found = VdirCalendarStore::readEvents(dir.path(), from, from.addDays(31), paris);
        benchmark::DoNotOptimize(found.size());
    }
    state.counters["files"] = events + 1;
}
BENCHMARK(BM_VdirListingOneMonth)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A search with no index to start from: every file's tags read. The app pays this once, on
// the worker; later searches use the index (bench_music).
void BM_MusicFolderSearch(benchmark::State &state) {
    QTemporaryDir dir;
    const int songs = int(state.range(0));
    const QByteArray audio = wav();
    for (int i = 0; i < songs; ++i)
        write(dir.filePath(QStringLiteral("Artist %1/Album/Artist %1 - Song number %2.wav").arg(i % 40).arg(i)), audio);
    for (int i = 0; i < 20; ++i)
        write(dir.filePath(QStringLiteral("Radio/station%1.m3u").arg(i)),
              QStringLiteral("#PLAYLIST:Station %1\nhttp://radio.invalid/%1\n").arg(i).toUtf8());
    for (auto _ : state) {
        const auto found = FolderMusicLibrary::searchFolder(dir.path(), QStringLiteral("song number 1234"), 10);
        benchmark::DoNotOptimize(found.songs.size());
    }
    state.counters["files"] = songs + 20;
}
BENCHMARK(BM_MusicFolderSearch)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_NotesUpdateByTitle(benchmark::State &state) {
    QTemporaryDir dir;
    const int notes = int(state.range(0));
    for (int i = 0; i < notes; ++i)
        write(dir.filePath(QStringLiteral("folder%1/%2.md")
                               .arg(i % 10)
                               .arg(FolderNotesTool::fileStem(QStringLiteral("Note %1").arg(i)))),
              FolderNotesTool::noteContent(QStringLiteral("Note %1").arg(i), QString(800, QLatin1Char('x'))));
    for (auto _ : state) {
        const auto outcome = FolderNotesTool::updateNote(dir.path(), QStringLiteral("Note 7"), QStringLiteral("x"),
                                                         AppleNotesTool::UpdateMode::replace);
        benchmark::DoNotOptimize(outcome.failed);
    }
    state.counters["files"] = notes;
}
BENCHMARK(BM_NotesUpdateByTitle)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
