/*
 * Adapts the vdir calendar store to the app's asynchronous calendar interface. Each coroutine
 * resolves the folder and its other inputs on the calling thread, then hands the blocking read,
 * calendar choice or write to a QtConcurrent worker and awaits it. Access comes from the answer
 * stored in AppSettings, asked for through the consent prompt only while none is stored. The Index
 * made per store keeps parsed files between that store's reads.
 */
#include "integrations/VdirCalendarStore.h"

#include "config/AppSettings.h"

#include "integrations/Consent.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <variant>

VdirCalendarStore::VdirCalendarStore(QString folder, std::shared_ptr<AppSettings> settings)
    : m_folder(std::move(folder)), m_settings(AppSettings::orStandard(std::move(settings))),
      m_index(std::make_shared<Index>()) {}

VdirCalendarStore::~VdirCalendarStore() = default;

QString VdirCalendarStore::configuredFolder(const AppSettings &settings) {
    return AppSettings::resolvedFolder(settings.calendarsFolder())
        .value_or(Files::applicationSupportDirectory() + QStringLiteral("/MizzPet/calendars"));
}

// With no folder given, the setting is read again on every call, so a changed calendars folder
// applies from the next operation.
QString VdirCalendarStore::folder() const { return m_folder.isEmpty() ? configuredFolder(*m_settings) : m_folder; }

CalendarAuthorizationStatus VdirCalendarStore::authorizationStatus() const {
    const auto raw = m_settings->calendarAuthorization();
    if (!raw) return CalendarAuthorizationStatus::notDetermined;
    return calendarAuthorizationFromRawValue(*raw).value_or(CalendarAuthorizationStatus::notDetermined);
}

QCoro::Task<bool> VdirCalendarStore::requestFullAccess() {
    // Like the system prompt, the question is asked once; later requests read the answer.
    if (authorizationStatus() != CalendarAuthorizationStatus::notDetermined)
        co_return authorizationStatus() == CalendarAuthorizationStatus::fullAccess;
    const QString where = QDir::toNativeSeparators(folder());
    const std::optional<bool> allowed =
        co_await askConsent(QCoreApplication::translate("Consent", "Allow Dodav to use your calendars?"),
                            QCoreApplication::translate(
                                "Consent", "Dodav reads the events of the calendars in “%1” when you ask about your "
                                           "schedule, and adds events there when you ask her to.")
                                .arg(where));
    if (!allowed) co_return false; // no answer: ask again next time
    const auto status = *allowed ? CalendarAuthorizationStatus::fullAccess : CalendarAuthorizationStatus::denied;
    // Stored so later calls return the saved answer without prompting.
    m_settings->setCalendarAuthorization(calendarAuthorizationRawValue(status));
    co_return *allowed;
}

namespace {
using ReadResult = std::variant<QList<CalendarEvent>, QString>;
// The MizzError a read throws (a repeat rule too costly to expand, or the read running out of
// time) becomes its description, the variant's second alternative.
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
    // Folder and zone are taken here, before the worker starts; the Index goes by shared_ptr, so a
    // read still running keeps it alive even if this store is destroyed.
    const QTimeZone zone = Clock::system().timeZone();
    // The failure comes back as a value: exceptions do not cross QtConcurrent.
    ReadResult read = co_await QtConcurrent::run(&readOrFailure, m_index, root, start, end, zone);
    // Alternative 1 is the failure text, thrown again as a MizzError on the awaiting side.
    if (read.index() == 1) throw MizzError(std::get<1>(read));
    QList<CalendarEvent> found = std::get<0>(std::move(read));
    co_return found;
}

QCoro::Task<std::optional<CalendarInfo>> VdirCalendarStore::defaultCalendarForNewEvents() {
    const QString root = folder();
    const QString preferred = m_settings->defaultCalendar();
    // Nullopt when no calendar is writable and no new one can be made under the root.
    co_return co_await QtConcurrent::run(&VdirCalendarStore::chooseDefaultCalendar, root, preferred);
}

QCoro::Task<void> VdirCalendarStore::save(NewCalendarEvent event, CalendarInfo calendar) {
    const QString root = folder();
    const std::optional<QString> failure =
        co_await QtConcurrent::run(&VdirCalendarStore::writeEvent, root, event, calendar);
    // writeEvent returns nullopt on success, else the reason, thrown here.
    if (failure) throw MizzError(*failure);
}

// ---- the platform's calendar tool

std::shared_ptr<CalendarTool> makePlatformCalendarTool(std::shared_ptr<AppSettings> settings) {
    return std::make_shared<StoreCalendarTool>(std::make_shared<VdirCalendarStore>(QString(), std::move(settings)));
}

CalendarAuthorizationStatus platformCalendarAuthorizationStatus(std::shared_ptr<AppSettings> settings) {
    // A temporary store, built only to read the stored answer.
    return VdirCalendarStore(QString(), std::move(settings)).authorizationStatus();
}

QCoro::Task<bool> askCalendarAccessAgain(std::shared_ptr<AppSettings> settings) {
    settings = AppSettings::orStandard(std::move(settings));
    // Clearing the stored answer makes requestFullAccess see notDetermined and show the prompt
    // again.
    settings->setCalendarAuthorization(std::nullopt);
    StoreCalendarTool tool(std::make_shared<VdirCalendarStore>(QString(), settings));
    co_return co_await tool.requestFullAccess();
}
