#include "integrations/VdirCalendarStore.h"

#include "config/AppSettings.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "integrations/Consent.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif
#include <libical/ical.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <variant>

namespace {

constexpr qint64 maximumFileBytes = 4 * 1024 * 1024; // an event file larger than this is not an event
// Bounds on expanding repeat rules, so a hostile file costs a bounded time and memory. A step is
// one period of the rule's frequency (libical checks each one, about 2 µs apiece).
constexpr qint64 maximumSeriesSteps = 200000;
constexpr qint64 maximumReadSteps = 1000000;
constexpr qint64 chunkSteps = 20000; // a sub-daily walk is split so the limits are checked between parts
constexpr int readDeadlineMs = 10000;
// Only the earliest events are listed, so a read keeps no more than a few times that many.
constexpr qsizetype keptEvents = 4 * CalendarTool::maximumListedEvents;

QString displayName(const QString &calendarFolder) {
    QFile file(calendarFolder + QStringLiteral("/displayname"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString name = QString::fromUtf8(file.read(4096)).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!name.isEmpty()) return name;
    }
    return QFileInfo(calendarFolder).fileName();
}

QFileInfoList calendarFolders(const QString &root) {
    return QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QTimeZone zoneForTzid(const char *tzid) {
    if (!tzid || !*tzid) return {};
    QByteArray id(tzid);
    // Exporters prefix their own namespace ("/freeassociation.sourceforge.net/Europe/Paris").
    while (!id.isEmpty()) {
        if (QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone(id);
        const qsizetype slash = id.indexOf('/');
        if (slash < 0) break;
        id = id.mid(slash + 1);
    }
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(QByteArray(tzid));
    if (!iana.isEmpty()) return QTimeZone(iana);
    return {};
}

// How one time property of an event reads: a date (all-day) or a date-time in some zone.
struct TimeRule {
    QTimeZone zone; // invalid: floating, read in the local zone
    bool utc = false;
};

TimeRule timeRule(icalproperty *prop, const icaltimetype &value) {
    TimeRule rule;
    rule.utc = icaltime_is_utc(value);
    if (icalparameter *tz = icalproperty_get_first_parameter(prop, ICAL_TZID_PARAMETER))
        rule.zone = zoneForTzid(icalparameter_get_tzid(tz));
    return rule;
}

std::optional<QDateTime> toDateTime(const icaltimetype &value, const TimeRule &rule, const QTimeZone &localZone) {
    if (icaltime_is_null_time(value)) return std::nullopt;
    const QDate date(value.year, value.month, value.day);
    if (!date.isValid()) return std::nullopt;
    if (value.is_date) return QDateTime(date, QTime(0, 0), localZone);
    const QTime time(value.hour, value.minute, std::min(value.second, 59));
    if (!time.isValid()) return std::nullopt;
    if (rule.utc) return QDateTime(date, time, QTimeZone::utc());
    return QDateTime(date, time, rule.zone.isValid() ? rule.zone : localZone);
}

bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &rangeStart, const QDateTime &rangeEnd) {
    if (end > start) return start < rangeEnd && end > rangeStart;
    return start >= rangeStart && start < rangeEnd; // an instant
}

std::optional<QString> textProperty(icalcomponent *event, icalproperty_kind kind) {
    icalproperty *prop = icalcomponent_get_first_property(event, kind);
    if (!prop) return std::nullopt;
    icalvalue *value = icalproperty_get_value(prop);
    const char *text = value ? icalvalue_get_text(value) : nullptr; // unescaped
    return text ? QString::fromUtf8(text) : QString();
}

// Orders date-times by their written fields alone.
qint64 fieldKey(int y, int mo, int d, int h, int mi, int sec) {
    return ((((qint64(y) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 61 + sec;
}
qint64 fieldKey(const icaltimetype &t) { return fieldKey(t.year, t.month, t.day, t.hour, t.minute, t.second); }
qint64 fieldKey(const QDate &date, const QTime &time) {
    return fieldKey(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

// Fields as written, read as UTC: the rule's own clock, where libical steps without zone shifts.
QDateTime fieldTime(const QDateTime &when) { return QDateTime(when.date(), when.time(), QTimeZone::utc()); }
QDateTime fieldTime(const icaltimetype &t) {
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, std::min(t.second, 59)), QTimeZone::utc());
}
icaltimetype icalFields(const QDateTime &fields, icaltimetype like) {
    like.year = fields.date().year();
    like.month = fields.date().month();
    like.day = fields.date().day();
    if (!like.is_date) {
        like.hour = fields.time().hour();
        like.minute = fields.time().minute();
        like.second = fields.time().second();
    }
    return like;
}

// The rule with its UNTIL brought in to `last` (fields in the zone of `start`).
icalrecurrencetype clamped(icalrecurrencetype recurrence, const QDateTime &last, const icaltimetype &start) {
    const icaltimetype until = icalFields(last, start);
    if (icaltime_is_null_time(recurrence.until) || icaltime_compare(recurrence.until, until) > 0)
        recurrence.until = until;
    return recurrence;
}

qint64 periodSeconds(icalrecurrencetype_frequency freq) {
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return 1;
    case ICAL_MINUTELY_RECURRENCE:
        return 60;
    case ICAL_HOURLY_RECURRENCE:
        return 3600;
    default:
        return 0;
    }
}

using Iterator = std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)>;
Iterator iterator(const icalrecurrencetype &recurrence, const icaltimetype &start) {
    return Iterator(icalrecur_iterator_new(recurrence, start), &icalrecur_iterator_free);
}

// One series being walked.
struct Walk {
    const icalrecurrencetype &recurrence;
    const icaltimetype &start;
    const QDateTime &stopFields; // nothing after this can start inside the range
    icalcomponent *event;
    const QString &calendarTitle;
    mutable qint64 stepsLeft = maximumSeriesSteps;
};

// What one read may still spend.
class Budget {
public:
    void charge(qint64 steps, const Walk &walk) {
        walk.stepsLeft -= steps;
        m_stepsLeft -= steps;
        if (walk.stepsLeft < 0 || m_stepsLeft < 0) {
            const char *summary = icalcomponent_get_summary(walk.event);
            throw MizzError(QStringLiteral("The calendar event “") +
                            (summary ? QString::fromUtf8(summary) : QStringLiteral("Untitled")) +
                            QStringLiteral("” in “") + walk.calendarTitle +
                            QStringLiteral("” repeats in a way too costly to list. Ask for a shorter range, or change "
                                           "the event's repeat rule."));
        }
        checkDeadline();
    }
    void checkDeadline() const {
        if (m_deadline.hasExpired())
            throw MizzError(QStringLiteral("Reading the calendars took too long. Ask for a shorter range."));
    }

private:
    qint64 m_stepsLeft = maximumReadSteps;
    QDeadlineTimer m_deadline{readDeadlineMs};
};

struct Expansion {
    const QDateTime &rangeStart;
    const QDateTime &rangeEnd;
    const QTimeZone &localZone;
    const QString &calendarTitle;
    QList<CalendarEvent> &out;
    Budget &budget;
};

// A rule by the second, minute or hour, walked in parts of a bounded number of steps from the
// first period at or before `fromFields` (with a COUNT, from the first occurrence). `add`
// answers false once the series has given enough. False when libical cannot follow the rule.
template <typename Add>
bool walkSubDaily(const Walk &w, qint64 unit, const QDateTime &fromFields, const TimeRule &rule, const Expansion &x,
                  Add &add) {
    const QDateTime first = fieldTime(w.start);
    const bool counted = w.recurrence.count > 0; // then the walk cannot skip ahead
    // libical 3.0 loses an INTERVAL's phase when a walk starts midway, so a walk that skips
    // ahead steps every period and keeps those on the INTERVAL grid of DTSTART.
    icalrecurrencetype recurrence = w.recurrence;
    const qint64 interval = std::max<qint64>(1, recurrence.interval);
    if (!counted) recurrence.interval = 1;
    const qint64 period = counted ? unit * interval : unit;
    QDateTime from = !counted && fromFields > first ? fromFields : first;
    while (from <= w.stopFields) {
        const qint64 steps = counted ? std::max<qint64>(1, w.stepsLeft) : chunkSteps;
        const QDateTime last = std::min(from.addSecs(steps * period - 1), w.stopFields);
        if (!counted) x.budget.charge((from.secsTo(last) + period) / period, w);
        Iterator it = iterator(clamped(recurrence, last, w.start), w.start);
        if (!it) return false;
        const QDateTime aligned = first.addSecs(first.secsTo(from) / period * period);
        if (aligned > first && !icalrecur_iterator_set_start(it.get(), icalFields(aligned, w.start))) return false;
        int produced = 0;
        QDateTime reached = from;
        bool done = false;
        while (!done) {
            // A counted part may run to the series' step limit before it is charged.
            if (produced % 1024 == 1023) x.budget.checkDeadline();
            const icaltimetype next = icalrecur_iterator_next(it.get());
            if (icaltime_is_null_time(next)) break;
            ++produced;
            reached = fieldTime(next);
            if (reached < from) continue;
            const qint64 periodsIn = first.secsTo(reached) / unit; // whole periods since DTSTART
            if (!counted && periodsIn % interval != 0) continue;
            const auto occurrence = toDateTime(next, rule, x.localZone);
            done = !occurrence || *occurrence >= x.rangeEnd || !add(*occurrence);
        }
        if (counted) {
            const bool ended = done || produced >= w.recurrence.count;
            if (!ended && last < w.stopFields) x.budget.charge(w.stepsLeft + 1, w); // cut short by the step limit
            x.budget.charge((first.secsTo(ended ? reached : last) + period) / period, w);
            return true;
        }
        if (done) return true;
        from = last.addSecs(1);
    }
    return true;
}

// One VEVENT: a single event, or every occurrence of a recurring one inside the range.
// `overridden` holds the starts of occurrences that another VEVENT of the same UID replaces.
// At most the first maximumListedEvents occurrences in the range are kept: later ones of the
// same series are never listed.
void expand(icalcomponent *event, const QSet<qint64> &overridden, const Expansion &x) {
    icalproperty *startProp = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProp) return;
    const icaltimetype startValue = icalproperty_get_dtstart(startProp);
    const TimeRule rule = timeRule(startProp, startValue);
    const std::optional<QDateTime> start = toDateTime(startValue, rule, x.localZone);
    if (!start) return;
    const bool allDay = startValue.is_date;

    // Length in days for all-day events (so DST never shifts them), else in seconds.
    qint64 lengthSeconds = 0;
    qint64 lengthDays = allDay ? 1 : 0;
    if (icalproperty *endProp = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype endValue = icalproperty_get_dtend(endProp);
        if (const auto end = toDateTime(endValue, timeRule(endProp, endValue), x.localZone)) {
            if (allDay)
                lengthDays = std::max<qint64>(0, start->date().daysTo(end->date()));
            else
                lengthSeconds = std::max<qint64>(0, start->secsTo(*end));
        }
    } else if (icalproperty *durProp = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const int seconds = icaldurationtype_as_int(icalproperty_get_duration(durProp));
        if (allDay)
            lengthDays = std::max(0, seconds / 86400);
        else
            lengthSeconds = std::max(0, seconds);
    }

    CalendarEvent base;
    if (const char *summary = icalcomponent_get_summary(event)) base.title = QString::fromUtf8(summary);
    base.calendarTitle = x.calendarTitle;
    base.isAllDay = allDay;
    base.location = textProperty(event, ICAL_LOCATION_PROPERTY);

    QSet<qint64> excluded = overridden;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(p);
        if (const auto when = toDateTime(value, timeRule(p, value), x.localZone))
            excluded.insert(when->toSecsSinceEpoch());
    }

    int kept = 0;
    auto add = [&](const QDateTime &occurrenceStart) {
        if (excluded.contains(occurrenceStart.toSecsSinceEpoch())) return true;
        const QDateTime occurrenceEnd =
            allDay ? QDateTime(occurrenceStart.date().addDays(lengthDays), QTime(0, 0), x.localZone)
                   : occurrenceStart.addSecs(lengthSeconds);
        if (!overlaps(occurrenceStart, occurrenceEnd, x.rangeStart, x.rangeEnd)) return true;
        CalendarEvent e = base;
        e.start = occurrenceStart;
        e.end = occurrenceEnd;
        x.out.append(e);
        return ++kept < CalendarTool::maximumListedEvents;
    };

    icalproperty *rruleProp = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    const bool recurring = rruleProp || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
    if (!recurring || icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        add(*start);
        return;
    }
    if (rruleProp) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rruleProp);
        const QTimeZone ruleZone = rule.utc ? QTimeZone::utc() : rule.zone.isValid() ? rule.zone : x.localZone;
        // The walk never goes past the range (plus room for a clock change), so a rule that
        // never matches stops there instead of at libical's year 2582.
        const QDateTime stopFields = fieldTime(x.rangeEnd.toTimeZone(ruleZone)).addSecs(2 * 3600);
        const QDateTime walkFrom = x.rangeStart.addSecs(-lengthSeconds - lengthDays * 86400);
        const Walk walk{recurrence, startValue, stopFields, event, x.calendarTitle};
        const qint64 unit = periodSeconds(recurrence.freq);
        if (unit > 0 && allDay) {
            // A day has no time to repeat by: libical would step through every second of every
            // day, giving the same date over and over. Such a series shows its first day.
            add(*start);
        } else if (unit > 0) {
            if (!walkSubDaily(walk, unit, fieldTime(walkFrom.toTimeZone(ruleZone)), rule, x, add)) add(*start);
        } else if (Iterator it = iterator(clamped(recurrence, stopFields, startValue), startValue)) {
            // Occurrences that end well before the range are skipped on their raw fields, without
            // the cost of a zone conversion (two days cover any zone offset).
            const QDateTime earliestHere = walkFrom.addSecs(-2 * 86400).toTimeZone(ruleZone);
            const qint64 threshold = fieldKey(earliestHere.date(), earliestHere.time());
            // A long series without a count starts its walk near the range instead of at DTSTART.
            if (recurrence.count == 0 && threshold > fieldKey(startValue)) {
                icaltimetype from = startValue;
                from.year = earliestHere.date().year();
                from.month = earliestHere.date().month();
                from.day = earliestHere.date().day();
                if (!from.is_date) {
                    from.hour = earliestHere.time().hour();
                    from.minute = earliestHere.time().minute();
                    from.second = earliestHere.time().second();
                }
                if (!icalrecur_iterator_set_start(it.get(), from))
                    it = iterator(clamped(recurrence, stopFields, startValue), startValue);
            }
            for (qint64 steps = 0; it; ++steps) {
                if (steps % 1024 == 0) x.budget.charge(1024, walk);
                const icaltimetype next = icalrecur_iterator_next(it.get());
                if (icaltime_is_null_time(next)) break;
                if (fieldKey(next) < threshold) continue;
                const auto occurrence = toDateTime(next, rule, x.localZone);
                if (!occurrence || *occurrence >= x.rangeEnd || !add(*occurrence)) break;
            }
        } else {
            add(*start); // a rule libical cannot follow: at least the first occurrence
        }
    } else {
        add(*start);
    }
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        if (const auto when = toDateTime(value.time, timeRule(p, value.time), x.localZone)) add(*when);
    }
}

// Drops events that can no longer be listed: the listing shows the earliest ones, ties in the
// order read, so a stable sort keeps its answer.
void keepEarliest(QList<CalendarEvent> &events) {
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        if (!a.start) return false;
        if (!b.start) return true;
        return *a.start < *b.start;
    });
    events.resize(CalendarTool::maximumListedEvents);
}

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
        if (x.out.size() > keptEvents) keepEarliest(x.out);
    }
}

// iCalendar text values hold no NUL and no other control characters but tab and line feed.
QByteArray icalText(const QString &text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t')) continue;
        if (c.unicode() == 0x7f) continue;
        clean.append(c);
    }
    return clean.toUtf8();
}

icaltimetype icalUtc(const QDateTime &when) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(when.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

bool writableFolder(const QString &path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// The nearest existing folder of `path` is writable, so `path` can be made.
bool creatableFolder(const QString &path) {
    QFileInfo info(path);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable();
}

} // namespace

VdirCalendarStore::VdirCalendarStore(QString folder)
    : m_folder(std::move(folder)), m_index(std::make_shared<Index>()) {}

QString VdirCalendarStore::configuredFolder() {
    const auto configured = UserDefaults::standard().string(SettingsKey::calendarsFolder);
    if (configured && !configured->trimmed().isEmpty())
        return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(*configured));
    return Files::applicationSupportDirectory() + QStringLiteral("/MizzPet/calendars");
}

QString VdirCalendarStore::folder() const { return m_folder.isEmpty() ? configuredFolder() : m_folder; }

CalendarAuthorizationStatus VdirCalendarStore::authorizationStatus() const {
    const auto raw = UserDefaults::standard().string(SettingsKey::calendarAuthorization);
    if (!raw) return CalendarAuthorizationStatus::notDetermined;
    return calendarAuthorizationFromRawValue(*raw).value_or(CalendarAuthorizationStatus::notDetermined);
}

QCoro::Task<bool> VdirCalendarStore::requestFullAccess() {
    // Like the system prompt, the question is asked once; later requests read the answer.
    if (authorizationStatus() != CalendarAuthorizationStatus::notDetermined)
        co_return authorizationStatus() == CalendarAuthorizationStatus::fullAccess;
    const QString where = QDir::toNativeSeparators(folder());
    const std::optional<bool> allowed = co_await askConsent(
        QStringLiteral("Allow Dodav to use your calendars?"),
        QStringLiteral("Dodav reads the events of the calendars in “") + where +
            QStringLiteral("” when you ask about your schedule, and adds events there when you ask her to."));
    if (!allowed) co_return false; // no answer: ask again next time
    const auto status = *allowed ? CalendarAuthorizationStatus::fullAccess : CalendarAuthorizationStatus::denied;
    UserDefaults::standard().setString(SettingsKey::calendarAuthorization, calendarAuthorizationRawValue(status));
    co_return *allowed;
}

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
                                                    const QTimeZone &localZone) {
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
        const Expansion x{start, end, localZone, title, out, budget};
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

namespace {
using ReadResult = std::variant<QList<CalendarEvent>, QString>;
ReadResult readOrFailure(const std::shared_ptr<VdirCalendarStore::Index> &index, const QString &folder,
                         const QDateTime &start, const QDateTime &end, const QTimeZone &zone) {
    try {
        return index->read(folder, start, end, zone);
    } catch (const MizzError &e) {
        return e.description();
    }
}
} // namespace

QCoro::Task<QList<CalendarEvent>> VdirCalendarStore::events(QDateTime start, QDateTime end) {
    const QString root = folder();
    const QTimeZone zone = Clock::system().timeZone();
    // The failure comes back as a value: exceptions do not cross QtConcurrent.
    ReadResult read = co_await QtConcurrent::run(&readOrFailure, m_index, root, start, end, zone);
    if (read.index() == 1) throw MizzError(std::get<1>(read));
    QList<CalendarEvent> found = std::get<0>(std::move(read));
    co_return found;
}

std::optional<CalendarInfo> VdirCalendarStore::chooseDefaultCalendar(const QString &folder, const QString &preferred) {
    const QFileInfoList calendars = calendarFolders(folder);
    if (!preferred.isEmpty()) {
        for (const QFileInfo &c : calendars) {
            const QString title = displayName(c.absoluteFilePath());
            if ((c.fileName() == preferred || title == preferred) && writableFolder(c.absoluteFilePath()))
                return CalendarInfo{c.fileName(), title};
        }
    }
    for (const QFileInfo &c : calendars)
        if (writableFolder(c.absoluteFilePath())) return CalendarInfo{c.fileName(), displayName(c.absoluteFilePath())};
    // No calendar yet: a new "Personal" one, made when the first event is saved.
    QString name = QStringLiteral("personal");
    for (int n = 2; QFileInfo::exists(folder + QLatin1Char('/') + name); ++n)
        name = QStringLiteral("personal-%1").arg(n);
    if (!creatableFolder(folder + QLatin1Char('/') + name)) return std::nullopt;
    return CalendarInfo{name, QStringLiteral("Personal")};
}

QList<CalendarInfo> VdirCalendarStore::writableCalendars(const QString &folder) {
    QList<CalendarInfo> found;
    for (const QFileInfo &c : calendarFolders(folder))
        if (writableFolder(c.absoluteFilePath())) found.append({c.fileName(), displayName(c.absoluteFilePath())});
    return found;
}

QCoro::Task<std::optional<CalendarInfo>> VdirCalendarStore::defaultCalendarForNewEvents() {
    const QString root = folder();
    const QString preferred = UserDefaults::standard().string(SettingsKey::defaultCalendar).value_or(QString());
    co_return co_await QtConcurrent::run(&VdirCalendarStore::chooseDefaultCalendar, root, preferred);
}

std::optional<QString> VdirCalendarStore::writeEvent(const QString &folder, const NewCalendarEvent &event,
                                                     const CalendarInfo &calendar) {
    const QString failure =
        QStringLiteral("The event could not be saved in the calendar “") + calendar.title + QStringLiteral("”.");
    // The identifier came from the store's own choice; still, it must name one folder inside.
    if (calendar.identifier.isEmpty() || calendar.identifier.contains(QLatin1Char('/')) ||
        calendar.identifier.startsWith(QLatin1Char('.')))
        return failure;
    const QString dir = folder + QLatin1Char('/') + calendar.identifier;
    if (!QFileInfo(dir).isDir()) {
        if (!QDir().mkpath(dir)) return failure;
        Files::writeFileAtomically(dir + QStringLiteral("/displayname"), calendar.title.toUtf8() + '\n');
    }

    icalerror_set_errors_are_fatal(0);
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    icalcomponent *vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(icalUtc(QDateTime::currentDateTimeUtc())));
    icalcomponent_add_property(vevent, icalproperty_new_dtstart(icalUtc(event.start)));
    icalcomponent_add_property(vevent, icalproperty_new_dtend(icalUtc(event.end)));
    icalcomponent_add_property(vevent, icalproperty_new_summary(icalText(event.title).constData()));
    if (event.location)
        icalcomponent_add_property(vevent, icalproperty_new_location(icalText(*event.location).constData()));
    if (event.notes)
        icalcomponent_add_property(vevent, icalproperty_new_description(icalText(*event.notes).constData()));
    icalcomponent *vcalendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(vcalendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(vcalendar, icalproperty_new_prodid("-//MizzPet//Dodav//EN"));
    icalcomponent_add_component(vcalendar, vevent);
    char *text = icalcomponent_as_ical_string_r(vcalendar);
    const QByteArray bytes(text ? text : "");
    std::free(text);
    icalcomponent_free(vcalendar);

    // A new file only: an event never replaces another one. It is written under a temporary
    // name and renamed into place, so khal or vdirsyncer never read half an event.
    const QString path = dir + QLatin1Char('/') + uid + QStringLiteral(".ics");
    if (QFileInfo::exists(path) || !Files::writeFileAtomically(path, bytes)) return failure;
    return std::nullopt;
}

QCoro::Task<void> VdirCalendarStore::save(NewCalendarEvent event, CalendarInfo calendar) {
    const QString root = folder();
    const std::optional<QString> failure =
        co_await QtConcurrent::run(&VdirCalendarStore::writeEvent, root, event, calendar);
    if (failure) throw MizzError(*failure);
}

// ---- the platform's calendar tool

std::shared_ptr<CalendarTool> makePlatformCalendarTool() {
    static std::weak_ptr<CalendarTool> shared;
    if (auto tool = shared.lock()) return tool;
    auto tool = std::make_shared<StoreCalendarTool>(std::make_shared<VdirCalendarStore>());
    shared = tool;
    return tool;
}

CalendarAuthorizationStatus platformCalendarAuthorizationStatus() { return VdirCalendarStore().authorizationStatus(); }

QCoro::Task<bool> askCalendarAccessAgain() {
    UserDefaults::standard().remove(SettingsKey::calendarAuthorization);
    const auto tool = makePlatformCalendarTool();
    co_return co_await tool->requestFullAccess();
}
