#pragma once

#include "platform/MizzError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// Reads and creates calendar events for the assistant. The public operations are virtual so
// the engine's tests can stand in a fake; the real one sits on a platform calendar store.
class CalendarTool {
public:
    class CalendarError : public MizzError {
    public:
        using MizzError::MizzError;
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
};
