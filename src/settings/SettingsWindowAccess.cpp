// The settings window's integration switches: what their labels say, asking for access
// when one is turned on, their folders and the calendar menu.
#include "settings/SettingsWindowController.h"

#include "config/AppSettings.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/FolderNotesTool.h"
#include "integrations/VdirCalendarStore.h"
#include "model/MizzError.h"
#include "platform/Wording.h"
#include "providers/ServerWords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoroFuture>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Restricted and denied share one label. Every named case returns, so the final return is reached
// only for a value outside the enum.
QString calendarStatusText(CalendarAuthorizationStatus status) {
    switch (status) {
    case CalendarAuthorizationStatus::notDetermined:
        return SettingsWindowController::tr("Not requested");
    case CalendarAuthorizationStatus::restricted:
    case CalendarAuthorizationStatus::denied:
        return SettingsWindowController::tr("Not allowed");
    case CalendarAuthorizationStatus::fullAccess:
        return SettingsWindowController::tr("Allowed");
    case CalendarAuthorizationStatus::writeOnly:
        return SettingsWindowController::tr("Write only");
    }
    return SettingsWindowController::tr("Unknown");
}

// Same mapping for music access: both kinds of refusal read "Not allowed".
QString musicStatusText(MusicAuthorizationStatus status) {
    switch (status) {
    case MusicAuthorizationStatus::notDetermined:
        return SettingsWindowController::tr("Not requested");
    case MusicAuthorizationStatus::denied:
    case MusicAuthorizationStatus::restricted:
        return SettingsWindowController::tr("Not allowed");
    case MusicAuthorizationStatus::authorized:
        return SettingsWindowController::tr("Allowed");
    }
    return SettingsWindowController::tr("Unknown");
}

// A MizzError gives its own description; any other exception gives its what() text, read as UTF-8.
QString describe(const std::exception &error) {
    if (const auto *mizz = dynamic_cast<const MizzError *>(&error)) return mizz->description();
    return QString::fromUtf8(error.what());
}

// A folder as the window shows it: under the home folder as "~/…".
QString shownFolder(const QString &folder) {
    const QString home = QDir::homePath();
    // The slash after home keeps a sibling such as /home/u2 from matching /home/u; for example,
    // /home/u/Cal is shown as ~/Cal.
    if (!home.isEmpty() && folder.startsWith(home + u'/')) return u'~' + folder.mid(home.size());
    return QDir::toNativeSeparators(folder);
}

QString folderDialogTitle(SettingsWindowController::Integration integration) {
    switch (integration) {
    case SettingsWindowController::Integration::notes:
        return SettingsWindowController::tr("Choose the notes folder");
    case SettingsWindowController::Integration::calendar:
        return SettingsWindowController::tr("Choose the calendars folder");
    case SettingsWindowController::Integration::music:
        return SettingsWindowController::tr("Choose the music folder");
    }
    return {};
}

// Denied and restricted both count as an earlier refusal, which sends the next request through the
// ask-again hook.
bool refusedBefore(CalendarAuthorizationStatus status) {
    return status == CalendarAuthorizationStatus::denied || status == CalendarAuthorizationStatus::restricted;
}

bool refusedBefore(MusicAuthorizationStatus status) {
    return status == MusicAuthorizationStatus::denied || status == MusicAuthorizationStatus::restricted;
}

} // namespace

// ---- The calendar for new events ----

void SettingsWindowController::fillDefaultCalendars(const QString &wanted,
                                                    const std::optional<QList<CalendarInfo>> &calendars) {
    QComboBox *box = m_view->defaultCalendar();
    // Signals stay blocked while the menu is cleared and refilled, so no index-change handler sees
    // the intermediate states.
    const QSignalBlocker quiet(box);
    box->clear();
    // Item 0, Automatic, carries an empty identifier; selected stays 0 when nothing is wanted.
    box->addItem(tr("Automatic"), QString());
    int selected = 0;
    for (const CalendarInfo &calendar : calendars.value_or(QList<CalendarInfo>())) {
        box->addItem(calendar.title, calendar.identifier);
        // Matched like the store matches it: by folder, else by name.
        if (selected == 0 && !wanted.isEmpty() && (calendar.identifier == wanted || calendar.title == wanted))
            selected = box->count() - 1;
    }
    if (!wanted.isEmpty() && selected == 0) {
        // Not (yet) found: kept as it is, so saving does not drop it.
        box->addItem(calendars ? tr("%1 (not found)").arg(wanted) : wanted, wanted);
        selected = box->count() - 1;
    }
    box->setCurrentIndex(selected);
}

// Reads the writable calendars on a worker thread. Each call gets a listing number, and only the
// result of the newest number is applied.
QCoro::Task<> SettingsWindowController::listCalendars(QPointer<SettingsWindowController> self, int listing) {
    const QString folder = self->configuredFolder(Integration::calendar);
    const QList<CalendarInfo> calendars = co_await QtConcurrent::run(&VdirCalendarStore::writableCalendars, folder);
    if (!self || listing != self->m_calendarListing) co_return; // a newer listing is on its way
    // The current item's data is passed as wanted, so the user's pick survives the refill,
    // including an entry kept as not found.
    self->fillDefaultCalendars(self->m_view->defaultCalendar()->currentData().toString(), calendars);
}

// Each label shows Off while its switch is unchecked; otherwise it shows the current access state,
// which is read again on every call.
void SettingsWindowController::updatePermissionLabels() {
    SettingsWindowView &v = *m_view;
    const QString off = tr("Off");
    // Notes in a folder ask for nothing.
    v.notesPermission()->setText(v.notesEnabled()->isChecked() ? Wording::pick(tr("Permission requested on first use"),
                                                                               tr("No permission needed"))
                                                               : off);
    v.calendarPermission()->setText(v.calendarEnabled()->isChecked() ? calendarStatusText(m_access.calendarStatus())
                                                                     : off);
    v.musicPermission()->setText(v.musicEnabled()->isChecked() ? musicStatusText(m_access.musicStatus()) : off);

    // When folders are not used, the tooltips and folder lines are not touched.
    if (!SettingsWindowView::integrationsUseFolders) return;
    const QPair<Integration, QLabel *> labels[] = {{Integration::notes, v.notesPermission()},
                                                   {Integration::calendar, v.calendarPermission()},
                                                   {Integration::music, v.musicPermission()}};
    for (const auto &[which, label] : labels) {
        // configuredFolder prefers a folder picked but not yet saved, so the labels show a new
        // pick at once.
        const QString folder = configuredFolder(which);
        label->setToolTip(folder.isEmpty() ? QString() : tr("Folder: %1").arg(folder));
        if (QLabel *shown = v.folderLabel(which)) {
            // The line may end in "…": the whole path is its tooltip and its description.
            shown->setText(folder.isEmpty() ? QString() : tr("Folder: %1").arg(shownFolder(folder)));
            shown->setToolTip(folder);
            shown->setAccessibleDescription(folder);
        }
    }
}

// ---- The switches ----

// A switch takes effect on save; turning Calendar or Music on asks for access at once, and only
// then, so a save never asks again about an answer already given.
void SettingsWindowController::calendarToggleChanged() {
    // Connected to clicked rather than toggled, so a setChecked from loading or from refused never
    // starts an access request.
    updatePermissionLabels();
    if (!m_view->calendarEnabled()->isChecked()) {
        m_view->showStatus([] { return Wording::pick(tr("Apple Calendar is off"), tr("Calendar is off")); });
        return;
    }
    requestCalendarAccess();
}

void SettingsWindowController::musicToggleChanged() {
    updatePermissionLabels();
    if (!m_view->musicEnabled()->isChecked()) {
        m_view->showStatus([] { return Wording::pick(tr("Apple Music is off"), tr("Music is off")); });
        return;
    }
    requestMusicAccess();
}

// Unchecks the switch. With save, the stored integration flag is turned off too, so the refusal
// outlives a discard. The unchecking emits toggled, which the reminder rows follow, but not
// clicked, so no new request starts.
void SettingsWindowController::refused(Integration integration, bool save) {
    QCheckBox *toggle = integration == Integration::calendar ? m_view->calendarEnabled() : m_view->musicEnabled();
    toggle->setChecked(false);
    if (save) {
        IntegrationSettings stored = m_services.settings->integrations();
        (integration == Integration::calendar ? stored.calendarEnabled : stored.appleMusicEnabled) = false;
        m_services.settings->setIntegrations(stored);
    }
    updatePermissionLabels();
}

void SettingsWindowController::requestCalendarAccess() {
    // After an earlier refusal there is no system settings page to fix it in: ask again.
    std::function<QCoro::Task<bool>()> ask = m_access.askCalendarAgain;
    // The ask-again hook is kept only after a refusal; otherwise the service's own request is
    // used.
    if (!refusedBefore(m_access.calendarStatus()))
        ask = [calendar = m_services.calendar] { return calendar->requestFullAccess(); };
    requestAccess(
        Integration::calendar, std::move(ask), [] { return tr("Requesting Calendar access…"); },
        [] { return Wording::pick(tr("Apple Calendar access allowed"), tr("Calendar access allowed")); },
        [] {
            return Wording::pick(tr("Calendar access wasn’t granted — check System Settings"),
                                 tr("Calendar access wasn’t granted — switch it on to ask again"));
        });
}

void SettingsWindowController::requestMusicAccess() {
    std::function<QCoro::Task<bool>()> ask = m_access.askMusicAgain;
    if (!refusedBefore(m_access.musicStatus())) ask = [music = m_services.music] { return music->requestAccess(); };
    requestAccess(
        Integration::music, std::move(ask), [] { return tr("Requesting Music access…"); },
        [] { return Wording::pick(tr("Apple Music access allowed"), tr("Music access allowed")); },
        [] {
            return Wording::pick(tr("Music access wasn’t granted — check System Settings"),
                                 tr("Music access wasn’t granted — switch it on to ask again"));
        });
}

void SettingsWindowController::requestAccess(Integration integration, std::function<QCoro::Task<bool>()> ask,
                                             Text requesting, Text granted, Text refused) {
    QCheckBox *toggle = integration == Integration::calendar ? m_view->calendarEnabled() : m_view->musicEnabled();
    // The switch stays disabled while a request runs, so a disabled switch marks a request in
    // flight and the call returns.
    if (!toggle->isEnabled()) return; // a request is already open
    toggle->setEnabled(false);
    m_view->showStatus(std::move(requesting));
    // The coroutine is started and not awaited; it goes on after this call returns and reports
    // back through self.
    runAccessRequest(this, integration, std::move(ask), std::move(granted), std::move(refused));
}

QCoro::Task<> SettingsWindowController::runAccessRequest(QPointer<SettingsWindowController> self,
                                                         Integration integration,
                                                         std::function<QCoro::Task<bool>()> ask, Text granted,
                                                         Text refused) {
    Text message;
    bool allowed = false;
    try {
        // An exception from ask becomes the status text and leaves allowed false, so the switch is
        // unchecked below.
        allowed = co_await ask();
        message = allowed ? granted : refused;
    } catch (const std::exception &e) {
        message = [text = describe(e)] { return ServerWords::shown(text); };
    }
    // The QPointer is null if the controller was destroyed while the request was open; then
    // nothing is touched.
    if (!self) co_return;
    QCheckBox *toggle =
        integration == Integration::calendar ? self->m_view->calendarEnabled() : self->m_view->musicEnabled();
    toggle->setEnabled(true);
    self->m_view->showStatus(std::move(message));
    // A refusal or an error unchecks the switch but leaves the stored setting as it is (save is
    // false).
    if (allowed)
        self->updatePermissionLabels();
    else
        self->refused(integration, false);
}

// ---- Folders ----

QString SettingsWindowController::folderKey(Integration integration) {
    switch (integration) {
    case Integration::notes:
        return SettingsKey::notesFolder;
    case Integration::calendar:
        return SettingsKey::calendarsFolder;
    case Integration::music:
        return SettingsKey::musicFolder;
    }
    return {};
}

QString SettingsWindowController::configuredFolder(Integration integration) const {
    // A folder picked in the dialog wins over the stored one until saveAndTest clears
    // m_chosenFolders.
    if (const auto chosen = m_chosenFolders.constFind(integration); chosen != m_chosenFolders.cend()) return *chosen;
    switch (integration) {
    case Integration::notes:
        return FolderNotesTool::configuredFolder(*m_services.settings);
    case Integration::calendar:
        return VdirCalendarStore::configuredFolder(*m_services.settings);
    case Integration::music:
        return FolderMusicLibrary::configuredFolder(*m_services.settings);
    }
    return {};
}

void SettingsWindowController::chooseFolder(Integration integration) {
    // The dialog opens at the current folder, has the view as parent and deletes itself on close.
    auto *dialog = new QFileDialog(m_view.get(), folderDialogTitle(integration), configuredFolder(integration));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setProperty("integrationFolderKey", folderKey(integration));
    connect(dialog, &QFileDialog::fileSelected, this, [this, integration](const QString &folder) {
        // An empty selection is ignored, which keeps any earlier pick.
        if (folder.isEmpty()) return;
        m_chosenFolders.insert(integration, folder); // stored by the next save
        updatePermissionLabels();
        // A new calendars folder needs a new listing; raising m_calendarListing makes any listing
        // still running for the old folder drop its result.
        if (integration == Integration::calendar && m_view->defaultCalendar()) listCalendars(this, ++m_calendarListing);
    });
    dialog->open(); // window-modal, without a nested event loop
}
