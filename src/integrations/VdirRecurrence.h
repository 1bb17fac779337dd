#pragma once

#include "integrations/CalendarStore.h"
#include "model/MizzError.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <libical/ical.h>
#include <optional>

// Events of parsed iCalendar files as listed in a range: times read in their zones, and
// recurring events expanded into their occurrences within bounded work.
namespace Vdir {

// Bounds on expanding repeat rules, so a hostile file costs a bounded time and memory. A step is
// one period of the rule's frequency (libical checks each one, about 2 µs apiece).
constexpr qint64 maximumSeriesSteps = 200000;
constexpr qint64 maximumReadSteps = 1000000;
constexpr qint64 chunkSteps = 20000; // a sub-daily walk is split so the limits are checked between parts
constexpr int readDeadlineMs = 10000;

// How one time property of an event reads: a date (all-day) or a date-time in some zone.
struct TimeRule {
    QTimeZone zone; // invalid: floating, read in the local zone
    bool utc = false;
};

TimeRule timeRule(icalproperty *prop, const icaltimetype &value);
std::optional<QDateTime> toDateTime(const icaltimetype &value, const TimeRule &rule, const QTimeZone &localZone);

struct Walk;

// What one read may still spend.
class Budget {
public:
    // Throws MizzError once the series or the read has spent its steps, or the read its time.
    void charge(qint64 steps, const Walk &walk);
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
    bool keepAll = false; // every event in the range, not only those that can be listed
};

// One VEVENT: a single event, or every occurrence of a recurring one inside the range.
// `overridden` holds the starts of occurrences that another VEVENT of the same UID replaces.
void expand(icalcomponent *event, const QSet<qint64> &overridden, const Expansion &x);

// Drops events that can no longer be listed (see the definition).
void keepEarliest(QList<CalendarEvent> &events);

} // namespace Vdir
