#pragma once

#include "integrations/CalendarTool.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A DISPLAY or AUDIO alarm of an event: an offset from its start or end, or a fixed time.
struct CalendarAlarm {
    enum class Anchor { start, end, absolute };
    Anchor anchor = Anchor::start;
    qint64 offsetSeconds = 0; // relative anchors; negative: before
    QDateTime at;             // the absolute anchor

    bool operator==(const CalendarAlarm &) const = default;
};

// One event as the store reports it; any part may be missing.
struct CalendarEvent {
    std::optional<QString> title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<QString> calendarTitle;
    bool isAllDay = false;
    std::optional<QString> location;
    std::optional<QString> uid;
    QList<CalendarAlarm> alarms; // only the ones that show or sound

    bool operator==(const CalendarEvent &) const = default;
};

struct CalendarInfo {
    QString identifier; // the store's own handle (a folder name in a vdir)
    QString title;
};

struct NewCalendarEvent {
    QString title;
    QDateTime start;
    QDateTime end;
    std::optional<QString> location; // absent: left unset
    std::optional<QString> notes;
};

// The platform calendar service, shaped like the one the tool was designed for.
class CalendarStore {
public:
    virtual ~CalendarStore() = default;
    virtual CalendarAuthorizationStatus authorizationStatus() const = 0;
    // Asks the user for full access; answers the granted flag. Throws MizzError when the
    // request itself fails.
    virtual QCoro::Task<bool> requestFullAccess() = 0;
    // Events overlapping [start, end) in every calendar, in the store's order.
    virtual QCoro::Task<QList<CalendarEvent>> events(QDateTime start, QDateTime end) = 0;
    virtual QCoro::Task<std::optional<CalendarInfo>> defaultCalendarForNewEvents() = 0;
    // Saves one event, committed at once. Throws MizzError when it cannot be saved.
    virtual QCoro::Task<void> save(NewCalendarEvent event, CalendarInfo calendar) = 0;
};

// The tool's logic (permission, dates, ranges, listing, creation) over any store.
class StoreCalendarTool : public CalendarTool {
public:
    // `zone` fixes the "current" time zone (tests); otherwise the clock's zone is read per call.
    explicit StoreCalendarTool(std::shared_ptr<CalendarStore> store, std::optional<QTimeZone> zone = std::nullopt);

    QCoro::Task<QString> events(QString from, QString to) override;
    QCoro::Task<QString> create(QString title, QString startText, QString endText, std::optional<QString> location,
                                std::optional<QString> notes) override;
    QCoro::Task<bool> requestFullAccess() override;

    // Text to timestamp: internet date-time with, then without, fractional seconds, then a
    // bare yyyy-MM-dd as midnight in `zone`. Throws CalendarError::invalidDate.
    static QDateTime parse(const QString &text, const QTimeZone &zone);
    // The listing for events already fetched (sorting, the 200 cap, the line format).
    static QString listing(QList<CalendarEvent> events, const QTimeZone &zone);

private:
    QCoro::Task<void> ensureFullAccess();
    QTimeZone zone() const;

    std::shared_ptr<CalendarStore> m_store;
    std::optional<QTimeZone> m_zone;
};
