#include "integrations/VdirRecurrence.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <memory>

namespace Vdir {

namespace {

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

} // namespace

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

namespace {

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

// The event's alarms that show or sound (DISPLAY, AUDIO); e-mail and others are not ours.
QList<CalendarAlarm> alarms(icalcomponent *event, const QTimeZone &localZone) {
    QList<CalendarAlarm> out;
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty *action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
        icalproperty *trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!action || !trigger) continue;
        const icalproperty_action kind = icalproperty_get_action(action);
        if (kind != ICAL_ACTION_DISPLAY && kind != ICAL_ACTION_AUDIO) continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        CalendarAlarm alarm;
        if (!icaltime_is_null_time(value.time)) {
            const auto at = toDateTime(value.time, timeRule(trigger, value.time), localZone);
            if (!at) continue;
            alarm.anchor = CalendarAlarm::Anchor::absolute;
            alarm.at = *at;
        } else {
            icalparameter *related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            alarm.anchor = related && icalparameter_get_related(related) == ICAL_RELATED_END
                               ? CalendarAlarm::Anchor::end
                               : CalendarAlarm::Anchor::start;
            alarm.offsetSeconds = icaldurationtype_as_int(value.duration);
        }
        out.append(alarm);
    }
    return out;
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

} // namespace

// One series being walked.
struct Walk {
    const icalrecurrencetype &recurrence;
    const icaltimetype &start;
    const QDateTime &stopFields; // nothing after this can start inside the range
    icalcomponent *event;
    const QString &calendarTitle;
    mutable qint64 stepsLeft = maximumSeriesSteps;
};

void Budget::charge(qint64 steps, const Walk &walk) {
    walk.stepsLeft -= steps;
    m_stepsLeft -= steps;
    if (walk.stepsLeft < 0 || m_stepsLeft < 0) {
        const char *summary = icalcomponent_get_summary(walk.event);
        throw MizzError(QStringLiteral("The calendar event “") +
                        (summary ? QString::fromUtf8(summary) : QStringLiteral("Untitled")) + QStringLiteral("” in “") +
                        walk.calendarTitle +
                        QStringLiteral("” repeats in a way too costly to list. Ask for a shorter range, or change "
                                       "the event's repeat rule."));
    }
    checkDeadline();
}

namespace {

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

} // namespace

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
    if (x.keepAll) {
        if (const char *uid = icalcomponent_get_uid(event)) base.uid = QString::fromUtf8(uid);
        base.alarms = alarms(event, x.localZone);
    }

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

} // namespace Vdir
