// New events written into the calendar folders, and the choice of the calendar they go to.
#include "integrations/VdirCalendarStore.h"

#include "integrations/VdirFolders.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <cstdlib>
#include <libical/ical.h>

using namespace Vdir;

namespace {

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
