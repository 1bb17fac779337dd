/*
 * Wires the reminder parts to the settings: a scheduler whose source reads the configured vdir
 * folder away from the main thread, a presenter that shows what it emits, an optional desktop
 * notifications client, a folder watch that triggers rebuilds and a wall-clock watch that triggers
 * rechecks. update decides from the settings whether reminders run and which folder is watched,
 * and runs again on each setting change that bears on that. A calendar read error comes back from
 * the worker thread as a string and is thrown again as MizzError on the main side.
 */
#include "reminders/Reminders.h"

#include "config/AppSettings.h"
#include "platform/Clock.h"
#include "reminders/CalendarFolderWatch.h"
#include "reminders/DesktopNotifications.h"
#include "reminders/WallClockWatch.h"

#include <QCoroFuture>
#include <QEvent>
#include <QtConcurrent/QtConcurrentRun>
#include <variant>

namespace {

using Built = std::variant<QList<Reminder>, QString>;

// Caught inside the worker thread and returned as its message, so the exception never has to cross
// threads.
Built readOrFailure(const std::shared_ptr<VdirCalendarStore::Index> &index, const QString &folder,
                    const ReminderSchedule::Rules &rules, const QDateTime &from, const QDateTime &to) {
    try {
        return Reminders::read(index, folder, rules, from, to);
    } catch (const MizzError &e) {
        return e.description();
    }
}

QCoro::Task<QList<Reminder>> readAway(std::shared_ptr<VdirCalendarStore::Index> index, QString folder,
                                      ReminderSchedule::Rules rules, QDateTime from, QDateTime to) {
    Built built = co_await QtConcurrent::run(&readOrFailure, index, folder, rules, from, to);
    // Alternative 1 is the failure message.
    if (built.index() == 1) throw MizzError(std::get<1>(built));
    co_return std::get<0>(std::move(built));
}

} // namespace

QList<Reminder> Reminders::read(const std::shared_ptr<VdirCalendarStore::Index> &index, const QString &folder,
                                const ReminderSchedule::Rules &rules, const QDateTime &from, const QDateTime &to) {
    // Events are read a week wider on each side, so an alarm up to a week from its event still
    // lands in [from, to).
    const qint64 reach = ReminderSchedule::alarmReachSeconds;
    const QList<CalendarEvent> events =
        index->read(folder, from.addSecs(-reach), to.addSecs(reach), rules.zone, /*keepAll=*/true);
    return ReminderSchedule::build(events, rules, from, to);
}

Reminders::Reminders(std::shared_ptr<AppSettings> settings, ReminderPresenter::Hooks hooks)
    : Reminders(std::move(settings), std::move(hooks), Options()) {}

Reminders::Reminders(std::shared_ptr<AppSettings> settings, ReminderPresenter::Hooks hooks, Options options)
    : m_settings(AppSettings::orStandard(std::move(settings))),
      m_clock(options.clock ? options.clock : &Clock::system()),
      m_index(std::make_shared<VdirCalendarStore::Index>()) {
    // Settings and zone are read on each call, so a build after a change uses current values; the
    // captured shared pointers keep settings and index alive while a read runs.
    auto source = [settings = m_settings, index = m_index, clock = m_clock](QDateTime from, QDateTime to) {
        ReminderSchedule::Rules rules;
        rules.remindMe = settings->remindMe();
        rules.zone = clock->timeZone();
        return readAway(index, VdirCalendarStore::configuredFolder(*settings), rules, from, to);
    };
    m_scheduler = std::make_unique<ReminderScheduler>(source, std::make_unique<ReminderState>(options.statePath),
                                                      m_clock);
    // Without a connected bus the presenter gets null and uses the bubble alone.
    if (options.bus.isConnected()) m_notifications = std::make_unique<DesktopNotifications>(options.bus);
    m_presenter =
        std::make_unique<ReminderPresenter>(*m_scheduler, m_notifications.get(), std::move(hooks), m_clock);
    m_presenter->setNotificationsEnabled(m_settings->showDesktopNotifications());
    m_watch = std::make_unique<CalendarFolderWatch>();
    m_wallClock = std::make_unique<WallClockWatch>();
    connect(m_watch.get(), &CalendarFolderWatch::changed, m_scheduler.get(), &ReminderScheduler::rebuild);
    connect(m_wallClock.get(), &WallClockWatch::changed, m_scheduler.get(), &ReminderScheduler::recheck);

    AppSettings *s = m_settings.get();
    connect(s, &AppSettings::integrationsChanged, this, &Reminders::update);
    connect(s, &AppSettings::calendarAuthorizationChanged, this, &Reminders::update);
    connect(s, &AppSettings::remindersEnabledChanged, this, &Reminders::update);
    connect(s, &AppSettings::calendarsFolderChanged, this, &Reminders::update);
    // remindMe only changes the rules, so it needs a rebuild and no new decision on running.
    connect(s, &AppSettings::remindMeChanged, m_scheduler.get(), &ReminderScheduler::rebuild);
    connect(s, &AppSettings::showDesktopNotificationsChanged, m_presenter.get(),
            &ReminderPresenter::setNotificationsEnabled);
    update();
}

Reminders::~Reminders() = default;

void Reminders::bubbleClosed() { m_presenter->bubbleClosed(); }

void Reminders::followBubble(QObject *bubble) {
    // Hiding the bubble counts as closing it.
    if (bubble) bubble->installEventFilter(this);
}

bool Reminders::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Hide) bubbleClosed();
    // Events pass on unchanged.
    return QObject::eventFilter(watched, event);
}

void Reminders::update() {
    // Reminders run only with calendar integration on, full calendar access and reminders enabled.
    const auto access = calendarAuthorizationFromRawValue(m_settings->calendarAuthorization().value_or(QString()));
    const bool on = m_settings->integrations().calendarEnabled && access == CalendarAuthorizationStatus::fullAccess &&
                    m_settings->remindersEnabled();
    // Off: the empty folder makes the watch follow nothing.
    const QString folder = on ? VdirCalendarStore::configuredFolder(*m_settings) : QString();
    const bool moved = folder != m_watched;
    if (moved) {
        m_watched = folder;
        m_watch->watch(folder);
    }
    // setEnabled does nothing when already on, so a new folder needs this rebuild; when just
    // turning on, setEnabled builds and this is skipped.
    if (on && m_scheduler->isEnabled() && moved) m_scheduler->rebuild();
    m_scheduler->setEnabled(on);
}
