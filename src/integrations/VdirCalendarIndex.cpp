// The calendar store's index: event files parsed once and kept, parsed again when they change.
#include "integrations/VdirCalendarStore.h"

#include "integrations/VdirFolders.h"
#include "integrations/VdirRecurrence.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif
#include <libical/ical.h>
#include <memory>
#include <sys/stat.h>

using namespace Vdir;

namespace {

constexpr qint64 maximumFileBytes = 4 * 1024 * 1024; // an event file larger than this is not an event
// Only the earliest events are listed, so a read keeps no more than a few times that many.
constexpr qsizetype keptEvents = 4 * CalendarTool::maximumListedEvents;

// Milliseconds of a value's written fields read as UTC; nullopt when they name no date.
std::optional<qint64> fieldMs(const icaltimetype &t) {
    const QDate date(t.year, t.month, t.day);
    if (icaltime_is_null_time(t) || !date.isValid()) return std::nullopt;
    const qint64 seconds = t.is_date ? 0 : qint64(t.hour) * 3600 + t.minute * 60 + t.second;
    return (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400000 + seconds * 1000;
}

// One VEVENT of a parsed file. A single event can only be listed in a range that meets
// [fromMs, toMs]: its written times with room for any zone offset and clock change. Series,
// and events whose times cannot be bounded this way, are expanded for every range.
struct IndexedEvent {
    icalcomponent *event = nullptr;
    bool expandAlways = true;
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

IndexedEvent indexed(icalcomponent *event) {
    IndexedEvent out;
    out.event = event;
    icalproperty *startProp = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const bool recurring = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
                           icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
    if (!startProp || (recurring && !icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))) return out;
    const std::optional<qint64> start = fieldMs(icalproperty_get_dtstart(startProp));
    if (!start) return out;
    qint64 last = *start + 86400000; // an all-day event without an end lasts one day
    if (icalproperty *endProp = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
        if (const std::optional<qint64> end = fieldMs(icalproperty_get_dtend(endProp))) last = std::max(last, *end);
    if (icalproperty *durProp = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY))
        last = std::max(last, *start + qint64(icaldurationtype_as_int(icalproperty_get_duration(durProp))) * 1000);
    constexpr qint64 margin = 3 * 86400000LL; // wider than any zone offset
    out.expandAlways = false;
    out.fromMs = *start - margin;
    out.toMs = last + margin;
    return out;
}

} // namespace

// One event file as parsed, with the identity, modification time and size it was parsed at.
struct VdirCalendarStore::ParsedFile {
    FileStamp stamp;
    quint64 generation = 0;              // the read that last saw it
    std::shared_ptr<icalcomponent> root; // null: unreadable or not iCalendar
    std::vector<IndexedEvent> events;
};

namespace {

using ParsedFile = VdirCalendarStore::ParsedFile;
using FileStamp = VdirCalendarStore::FileStamp;

void parseFile(const QString &path, ParsedFile &parsed) {
    parsed.root.reset();
    parsed.events.clear();
    QFile file(path);
    if (parsed.stamp.size > maximumFileBytes || !file.open(QIODevice::ReadOnly)) return;
    QByteArray data = file.readAll();
    data.replace('\0', ""); // libical reads C strings
    parsed.root.reset(icalparser_parse_string(data.constData()), &icalcomponent_free);
    icalcomponent *root = parsed.root.get();
    if (!root) return;
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        parsed.events.push_back(indexed(root));
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            parsed.events.push_back(indexed(c));
    }
}

// The event files of one calendar folder as QDir lists them (regular files, links to them
// included, named *.ics in any case, not hidden, in name order) with their stamps: one
// directory read and one stat per file, relative to the folder.
std::vector<std::pair<QString, FileStamp>> eventFiles(const QString &folder, bool &links) {
    std::vector<std::pair<QString, FileStamp>> out;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return out;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive)) continue;
        links = links || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
#ifdef __APPLE__
        const timespec modified = info.st_mtimespec;
#else
        const timespec modified = info.st_mtim;
#endif
        out.emplace_back(name,
                         FileStamp{quint64(info.st_dev), quint64(info.st_ino),
                                   qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec, qint64(info.st_size)});
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

void readFile(const ParsedFile &file, const Expansion &x) {
    const qint64 fromMs = x.rangeStart.toMSecsSinceEpoch(), toMs = x.rangeEnd.toMSecsSinceEpoch();
    auto wanted = [&](const IndexedEvent &e) { return e.expandAlways || (e.toMs >= fromMs && e.fromMs <= toMs); };
    if (std::none_of(file.events.begin(), file.events.end(), wanted)) return;
    // Occurrences replaced by their own VEVENT (RECURRENCE-ID) are left out of the master.
    QSet<qint64> overridden;
    for (const IndexedEvent &e : file.events) {
        if (icalproperty *p = icalcomponent_get_first_property(e.event, ICAL_RECURRENCEID_PROPERTY)) {
            const icaltimetype value = icalproperty_get_recurrenceid(p);
            if (const auto when = toDateTime(value, timeRule(p, value), x.localZone))
                overridden.insert(when->toSecsSinceEpoch());
        }
    }
    for (const IndexedEvent &e : file.events) {
        if (!wanted(e)) continue;
        expand(e.event, overridden, x);
        if (!x.keepAll && x.out.size() > keptEvents) keepEarliest(x.out);
    }
}

} // namespace

QList<CalendarEvent> VdirCalendarStore::readEvents(const QString &folder, const QDateTime &start, const QDateTime &end,
                                                   const QTimeZone &localZone) {
    return Index().read(folder, start, end, localZone);
}

// Folder changes arrive from inotify on Linux, so a read checks the files of a calendar only
// after something in its folder changed. Elsewhere, or without inotify, every file is checked
// on every read.
VdirCalendarStore::Index::Index() {
#ifdef __linux__
    m_notifier = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
}

VdirCalendarStore::Index::~Index() {
#ifdef __linux__
    if (m_notifier >= 0) ::close(m_notifier);
#endif
}

void VdirCalendarStore::Index::takeNotifications() {
#ifdef __linux__
    if (m_notifier < 0) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_notifier, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                for (auto &[path, folder] : m_folders) folder.changed = true;
                continue;
            }
            for (auto &[path, folder] : m_folders) {
                if (folder.watch != event->wd) continue;
                folder.changed = true;
                if (event->mask & IN_IGNORED) folder.watch = -1; // gone or moved: watched again on the next read
            }
        }
    }
#endif
}

bool VdirCalendarStore::Index::watch(const QString &path, CalendarFolder &folder) {
#ifdef __linux__
    if (folder.watch < 0 && m_notifier >= 0) {
        folder.watch =
            ::inotify_add_watch(m_notifier, QFile::encodeName(path).constData(),
                                IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                    IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        folder.changed = true;
    }
    return folder.watch >= 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(folder);
    return false;
#endif
}

void VdirCalendarStore::Index::forget(int watch) {
#ifdef __linux__
    if (watch >= 0) ::inotify_rm_watch(m_notifier, watch);
#else
    Q_UNUSED(watch);
#endif
}

QList<CalendarEvent> VdirCalendarStore::Index::read(const QString &folder, const QDateTime &start, const QDateTime &end,
                                                    const QTimeZone &localZone, bool keepAll) {
    const QMutexLocker lock(&m_mutex);
    icalerror_set_errors_are_fatal(0);
    QList<CalendarEvent> out;
    Budget budget;
    const quint64 generation = ++m_generation;
    takeNotifications();
    for (const QFileInfo &calendar : calendarFolders(folder)) {
        const QString calendarPath = calendar.absoluteFilePath();
        CalendarFolder &known = m_folders[calendarPath];
        known.generation = generation;
        const bool watched = watch(calendarPath, known);
        if (!watched || known.changed) {
            // Each file is parsed again when it changed or was replaced.
            std::vector<ParsedFile *> files;
            bool links = false;
            for (const auto &[name, stamp] : eventFiles(calendarPath, links)) {
                budget.checkDeadline();
                ParsedFile &parsed = m_files[calendarPath + QLatin1Char('/') + name];
                if (parsed.generation == 0 || !(parsed.stamp == stamp)) {
                    parsed.stamp = stamp;
                    parseFile(calendarPath + QLatin1Char('/') + name, parsed);
                }
                parsed.generation = generation;
                files.push_back(&parsed);
            }
            known.files = std::move(files);
            // A linked file can change where no watch sees it.
            known.changed = links;
        }
        const QString title = displayName(calendarPath);
        const Expansion x{start, end, localZone, title, out, budget, keepAll};
        for (ParsedFile *parsed : known.files) {
            budget.checkDeadline();
            parsed->generation = generation;
            readFile(*parsed, x);
        }
    }
    // Calendars and files gone since the last read leave the index.
    std::erase_if(m_folders, [&](const auto &entry) {
        if (entry.second.generation == generation) return false;
        forget(entry.second.watch);
        return true;
    });
    std::erase_if(m_files, [&](const auto &entry) { return entry.second.generation != generation; });
    return out;
}
