#pragma once

#include "model/MizzError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

class AppSettings;

// Reads and creates calendar events for the assistant. The public operations are virtual so
// the engine's tests can stand in a fake; the real one sits on a platform calendar store.
class CalendarTool {
public:
    class CalendarError : public MizzError {
    public:
        using MizzError::MizzError;
        static CalendarError invalidDate(const QString &text);
        static CalendarError denied();
        static CalendarError invalidRange();
        static CalendarError noWritableCalendar();
    };

    virtual ~CalendarTool() = default;
    // The listing text. Throws CalendarError or a MizzError from the platform.
    virtual QCoro::Task<QString> events(QString from, QString to) = 0;
    // A confirmation sentence. Throws CalendarError or a MizzError from the platform.
    virtual QCoro::Task<QString> create(QString title, QString startText, QString endText,
                                        std::optional<QString> location, std::optional<QString> notes) = 0;
    // Whether full access is now granted (may ask the user).
    virtual QCoro::Task<bool> requestFullAccess() = 0;

    static QString formatLocal(const QDateTime &date, const QTimeZone &zone);

    static constexpr qint64 maximumRangeSeconds = 2678400; // 31 days
    static constexpr int maximumListedEvents = 200;
};

// The calendar permission, as the platform reports it. Stored as its raw value on Linux.
enum class CalendarAuthorizationStatus { notDetermined, restricted, denied, fullAccess, writeOnly };
QString calendarAuthorizationRawValue(CalendarAuthorizationStatus status);
std::optional<CalendarAuthorizationStatus> calendarAuthorizationFromRawValue(const QString &raw);

// The tool over the platform's calendar store (vdir folders on Linux); the app makes one and
// hands it in. Null settings: the standard store's.
std::shared_ptr<CalendarTool> makePlatformCalendarTool(std::shared_ptr<AppSettings> settings = nullptr);
// For the settings window: the stored permission, and a fresh question that forgets the
// earlier answer (true when full access is granted afterwards).
CalendarAuthorizationStatus platformCalendarAuthorizationStatus(std::shared_ptr<AppSettings> settings = nullptr);
QCoro::Task<bool> askCalendarAccessAgain(std::shared_ptr<AppSettings> settings = nullptr);
