/*
 * Supplies the calendar tool's error texts, local time formatting and authorization names, plus
 * StoreCalendarTool's logic over any CalendarStore. Each public call first runs ensureFullAccess,
 * which asks only while the status is notDetermined. Input text is then parsed into instants using
 * the zone in effect for that call. events checks the range and formats the store's results
 * through listing. create saves a new event into the store's default calendar and confirms it with
 * both ends in local time.
 */
#include "integrations/CalendarTool.h"

#include "platform/Clock.h"
#include "platform/Wording.h"
#include "integrations/CalendarStore.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

CalendarTool::CalendarError CalendarTool::CalendarError::invalidDate(const QString &text) {
    return CalendarError(QStringLiteral("Could not understand calendar date “") + text +
                         QStringLiteral("”. Use an ISO 8601 date and time."));
}

CalendarTool::CalendarError CalendarTool::CalendarError::denied() {
    return CalendarError(Wording::pick(
        u"Calendar access was not granted. Enable it in System Settings > Privacy & Security > Calendars.",
        u"Calendar access was not granted. To be asked again, switch Calendar off and on in Settings."));
}

CalendarTool::CalendarError CalendarTool::CalendarError::invalidRange() {
    return CalendarError(QStringLiteral("The calendar range must end after it starts and cannot exceed 31 days."));
}

CalendarTool::CalendarError CalendarTool::CalendarError::noWritableCalendar() {
    return CalendarError(QStringLiteral("No writable default calendar is available."));
}

// Renders an instant as local wall time with its offset and the zone's id appended.
QString CalendarTool::formatLocal(const QDateTime &date, const QTimeZone &zone) {
    const QDateTime local = date.toTimeZone(zone);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6")
                       .arg(local.date().year(), 4, 10, QLatin1Char('0'))
                       .arg(local.date().month(), 2, 10, QLatin1Char('0'))
                       .arg(local.date().day(), 2, 10, QLatin1Char('0'))
                       .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                       .arg(local.time().minute(), 2, 10, QLatin1Char('0'))
                       .arg(local.time().second(), 2, 10, QLatin1Char('0'));
    const int offset = local.offsetFromUtc();
    // Any zone that sits at offset zero at that instant is printed with Z, not +00:00.
    if (offset == 0) {
        text += QLatin1Char('Z');
    } else {
        // An offset of -19800 seconds gives 330 minutes, written as -05:30.
        const int minutes = std::abs(offset) / 60;
        text += QStringLiteral("%1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }
    return text + QStringLiteral(" [") + QString::fromUtf8(zone.id()) + QStringLiteral(" local time]");
}

namespace {
const QList<std::pair<CalendarAuthorizationStatus, QString>> &authorizationNames() {
    static const QList<std::pair<CalendarAuthorizationStatus, QString>> names{
        {CalendarAuthorizationStatus::notDetermined, QStringLiteral("notDetermined")},
        {CalendarAuthorizationStatus::restricted, QStringLiteral("restricted")},
        {CalendarAuthorizationStatus::denied, QStringLiteral("denied")},
        {CalendarAuthorizationStatus::fullAccess, QStringLiteral("fullAccess")},
        {CalendarAuthorizationStatus::writeOnly, QStringLiteral("writeOnly")},
    };
    return names;
}
} // namespace

QString calendarAuthorizationRawValue(CalendarAuthorizationStatus status) {
    for (const auto &[s, name] : authorizationNames())
        if (s == status) return name;
    return {};
}

std::optional<CalendarAuthorizationStatus> calendarAuthorizationFromRawValue(const QString &raw) {
    for (const auto &[s, name] : authorizationNames())
        if (name == raw) return s;
    return std::nullopt;
}

// ---- StoreCalendarTool

StoreCalendarTool::StoreCalendarTool(std::shared_ptr<CalendarStore> store, std::optional<QTimeZone> zone)
    : m_store(std::move(store)), m_zone(std::move(zone)) {}

// Without a fixed zone, the clock's zone is read on each call, so a zone change between calls is
// picked up.
QTimeZone StoreCalendarTool::zone() const { return m_zone ? *m_zone : Clock::system().timeZone(); }

// A full date-time is turned into an instant from its own designator, and the zone argument is
// ignored. A bare date becomes midnight in the given zone. Anything else throws invalidDate.
QDateTime StoreCalendarTool::parse(const QString &text, const QTimeZone &zone) {
    // Strict internet date-time: ASCII digits only, a "T", a "Z" or ±hh:mm designator.
    static const QRegularExpression dateTime(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(\\.[0-9]+)?(Z|[+-][0-9]{2}:[0-9]{2})\\z"));
    static const QRegularExpression dateOnly(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})\\z"));

    // Fractional first, then whole seconds: one expression covers both forms in that order.
    if (const auto m = dateTime.match(text); m.hasMatch()) {
        // The pattern only checks digit counts, so a month of 13 or a day of 31 in April makes the
        // date invalid and is rejected below.
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
        int millis = 0;
        // The fraction is cut to three digits and right-padded: ".5" gives 500 ms and ".123456"
        // gives 123 ms.
        if (m.hasCaptured(7)) millis = m.captured(7).mid(1, 3).leftJustified(3, QLatin1Char('0')).toInt();
        const QTime time(hour, minute, second, millis);
        const QString designator = m.captured(8);
        int offset = 0;
        bool zoneValid = true;
        if (designator != QLatin1String("Z")) {
            const int hours = designator.mid(1, 2).toInt(), minutes = designator.mid(4, 2).toInt();
            // Offsets beyond 18 hours or 59 minutes are refused, even though the pattern accepts
            // any two digits.
            zoneValid = hours <= 18 && minutes <= 59;
            // "+05:30" gives 19800 seconds; subtracting it turns 12:00+05:30 into 06:30 UTC.
            offset = (hours * 3600 + minutes * 60) * (designator.startsWith(QLatin1Char('-')) ? -1 : 1);
        }
        if (date.isValid() && time.isValid() && zoneValid)
            return QDateTime(date, time, QTimeZone::utc()).addSecs(-offset);
        throw CalendarError::invalidDate(text);
    }
    if (const auto m = dateOnly.match(text); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // An impossible bare date falls through to the final throw.
        if (date.isValid()) return QDateTime(date, QTime(0, 0), zone);
    }
    throw CalendarError::invalidDate(text);
}

// Sorts by start, caps the number of lines, and writes one line per event with placeholders for
// missing parts.
QString StoreCalendarTool::listing(QList<CalendarEvent> events, const QTimeZone &zone) {
    if (events.isEmpty()) return QStringLiteral("No calendar events in that range.");
    std::stable_sort(events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
        // Events without a start sort after all dated ones; stable_sort keeps their store order
        // among themselves.
        if (!a.start) return false;
        if (!b.start) return true;
        return *a.start < *b.start;
    });
    QStringList lines;
    // Events past maximumListedEvents are dropped without any note in the output.
    const qsizetype count = std::min<qsizetype>(events.size(), maximumListedEvents);
    lines.reserve(count);
    const QString separator = QStringLiteral(" | ");
    for (qsizetype i = 0; i < count; ++i) {
        const CalendarEvent &e = events.at(i);
        QString line = QStringLiteral("- ") + e.title.value_or(QStringLiteral("Untitled")) + separator +
                       (e.start ? formatLocal(*e.start, zone) : QStringLiteral("unknown")) + QStringLiteral(" to ") +
                       (e.end ? formatLocal(*e.end, zone) : QStringLiteral("unknown")) + separator +
                       e.calendarTitle.value_or(QStringLiteral("Unknown calendar"));
        if (e.isAllDay) line += QStringLiteral(" | all-day");
        if (e.location) line += QStringLiteral(" | location: ") + *e.location;
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<bool> StoreCalendarTool::requestFullAccess() {
    if (m_store->authorizationStatus() == CalendarAuthorizationStatus::fullAccess) co_return true;
    // The granted flag is not trusted: the status read afterwards decides.
    co_await m_store->requestFullAccess();
    // Only a later status of fullAccess counts; a writeOnly grant still returns false.
    co_return m_store->authorizationStatus() == CalendarAuthorizationStatus::fullAccess;
}

QCoro::Task<void> StoreCalendarTool::ensureFullAccess() {
    // Plain ifs: with a switch around co_return and co_await, GCC 12 leaked this frame.
    const CalendarAuthorizationStatus status = m_store->authorizationStatus();
    if (status == CalendarAuthorizationStatus::fullAccess) co_return;
    // Denied, restricted and writeOnly throw at once without asking the user again.
    if (status != CalendarAuthorizationStatus::notDetermined) throw CalendarError::denied();
    const bool granted = co_await requestFullAccess();
    if (!granted) throw CalendarError::denied();
}

namespace {
// Absent, empty or whitespace-only text becomes nullopt; anything else is returned trimmed.
std::optional<QString> nilIfBlank(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}
} // namespace

QCoro::Task<QString> StoreCalendarTool::events(QString from, QString to) {
    co_await ensureFullAccess();
    const QTimeZone here = zone();
    const QDateTime start = parse(from, here);
    const QDateTime end = parse(to, here);
    // Equal start and end are rejected, as is any span longer than maximumRangeSeconds.
    if (!(end > start) || start.secsTo(end) > maximumRangeSeconds) throw CalendarError::invalidRange();
    QList<CalendarEvent> found = co_await m_store->events(start, end);
    co_return listing(std::move(found), here);
}

QCoro::Task<QString> StoreCalendarTool::create(QString title, QString startText, QString endText,
                                               std::optional<QString> location, std::optional<QString> notes) {
    co_await ensureFullAccess();
    const QTimeZone here = zone();
    const QDateTime start = parse(startText, here);
    const QDateTime end = parse(endText, here);
    // Creation checks only the order of start and end; no length limit applies.
    if (!(end > start)) throw CalendarError::invalidRange();
    const std::optional<CalendarInfo> calendar = co_await m_store->defaultCalendarForNewEvents();
    if (!calendar) throw CalendarError::noWritableCalendar();
    // Built before the co_await: GCC 12 mishandles aggregate temporaries inside one.
    NewCalendarEvent event;
    event.title = title;
    event.start = start;
    event.end = end;
    // Blank location or notes become absent, so the store leaves them unset.
    event.location = nilIfBlank(location);
    event.notes = nilIfBlank(notes);
    // The calendar is copied before the suspension, and its title is still read afterwards for the
    // confirmation.
    const CalendarInfo target = *calendar;
    co_await m_store->save(std::move(event), target);
    // The title is echoed exactly as passed in, untrimmed, and both ends are shown in the same
    // local zone used for parsing.
    co_return QStringLiteral("Created “") + title + QStringLiteral("” in ") + calendar->title +
        QStringLiteral(" for ") + formatLocal(start, here) + QStringLiteral(" to ") + formatLocal(end, here) +
        QStringLiteral(".");
}
