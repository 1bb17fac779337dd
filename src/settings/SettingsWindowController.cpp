#include "settings/SettingsWindowController.h"

#include "assistant/AssistantEngine.h" // versionLabel
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/FolderNotesTool.h"
#include "integrations/VdirCalendarStore.h"
#include "model/MizzError.h"
#include "model/Settings.h"
#include "platform/Autostart.h"
#include "platform/Wording.h"
#include "providers/GatewayClient.h"
#include "providers/ModelService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

namespace {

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

QString describe(const std::exception &error) {
    if (const auto *mizz = dynamic_cast<const MizzError *>(&error)) return mizz->description();
    return QString::fromUtf8(error.what());
}

// A folder as the window shows it: under the home folder as "~/…".
QString shownFolder(const QString &folder) {
    const QString home = QDir::homePath();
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

} // namespace

SettingsWindowController::SettingsWindowController(Services services, Access access, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_access(std::move(access)),
      m_view(std::make_unique<SettingsWindowView>()) {
    const std::shared_ptr<AppSettings> settings = m_services.settings;
    if (!m_access.calendarStatus)
        m_access.calendarStatus = [settings] { return platformCalendarAuthorizationStatus(settings); };
    if (!m_access.askCalendarAgain) m_access.askCalendarAgain = [settings] { return askCalendarAccessAgain(settings); };
    if (!m_access.musicStatus) m_access.musicStatus = [settings] { return platformMusicAuthorizationStatus(settings); };
    if (!m_access.askMusicAgain) m_access.askMusicAgain = [settings] { return askMusicAccessAgain(settings); };

    if (!m_services.credentials) m_services.credentials = m_services.models->credentials();
    m_credentials = m_services.credentials.get();
    connect(m_credentials, &GatewayCredentials::changed, this, [this] { updateAuthentication(); });
    connect(m_view->removeKeyButton(), &QPushButton::clicked, this, [this] { removeKey(); });

    for (Integration which : {Integration::notes, Integration::calendar, Integration::music})
        if (QPushButton *choose = m_view->folderButton(which))
            connect(choose, &QPushButton::clicked, this, [this, which] { chooseFolder(which); });
    connect(m_view->provider(), &QComboBox::currentIndexChanged, this, [this] { providerChanged(); });
    connect(m_view->calendarEnabled(), &QCheckBox::clicked, this, [this] { calendarToggleChanged(); });
    connect(m_view->saveButton(), &QPushButton::clicked, this, [this] { saveAndTest(); });

    loadSettings();
}

SettingsWindowController::~SettingsWindowController() = default;

// ---- Filling the controls ----

void SettingsWindowController::loadSettings() {
    SettingsWindowView &v = *m_view;
    AppSettings &settings = *m_services.settings;
    const ModelSettings &model = settings.model();
    const int providerIndex = int(ModelProvider::allCases().indexOf(model.provider));
    {
        const QSignalBlocker quiet(v.provider());
        v.provider()->setCurrentIndex(std::max(providerIndex, 0));
    }
    v.gatewayModel()->setText(model.gatewayModel);
    v.gatewayURL()->setPlaceholderText(m_credentials->fallbackBaseURL());
    v.gatewayURL()->setText(m_credentials->baseURL());
    v.apiKey()->clear();
    v.ollamaEndpoint()->setText(model.ollamaEndpoint);
    v.ollamaModel()->setText(model.ollamaModel);

    const PetAppearance &appearance = settings.appearance();
    v.petColor()->setCurrentIndex(std::max(int(PetAppearance::allColors().indexOf(appearance.color)), 0));
    v.petStyle()->setCurrentIndex(std::max(int(PetAppearance::allStyles().indexOf(appearance.style)), 0));
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories())
        v.accessoryButton(accessory)->setChecked(appearance.accessories.contains(accessory));

    const IntegrationSettings &integrations = settings.integrations();
    v.notesEnabled()->setChecked(integrations.appleNotesEnabled);
    v.calendarEnabled()->setChecked(integrations.calendarEnabled);
    v.musicEnabled()->setChecked(integrations.appleMusicEnabled);
    v.startAtLogin()->setChecked(Autostart::isEnabled());

    if (v.defaultCalendar()) {
        // The stored choice stands in until the calendars are listed.
        const QString stored = settings.defaultCalendar();
        fillDefaultCalendars(stored, std::nullopt);
        listCalendars(this, ++m_calendarListing);
    }

    updatePermissionLabels();
    updateEnabledFields();
    updateAuthentication();
}

// ---- The gateway key ----

void SettingsWindowController::updateAuthentication() {
    SettingsWindowView &v = *m_view;
    switch (m_credentials->keySource()) {
    case GatewayCredentials::KeySource::keyring:
        v.authentication()->setText(tr("Your key, from the keyring"));
        break;
    case GatewayCredentials::KeySource::thisRun:
        v.authentication()->setText(tr("Your key, for this run only: no keyring is available"));
        break;
    case GatewayCredentials::KeySource::deployment:
        v.authentication()->setText(tr("Bundled limited-use key"));
        break;
    case GatewayCredentials::KeySource::none:
        // Without any key the cloud brain cannot work: say so instead of promising one.
        v.authentication()->setText(tr("No gateway key configured. Enter yours above, or choose Local Ollama and run "
                                       "Ollama on this computer."));
        break;
    }
    if (m_credentials->hasUserKey())
        v.apiKey()->setPlaceholderText(m_credentials->keySource() == GatewayCredentials::KeySource::keyring
                                           ? tr("Stored in the keyring")
                                           : tr("Kept for this run only"));
    else
        v.apiKey()->setPlaceholderText(m_credentials->keyringAvailable() ? tr("Paste your gateway key")
                                                                         : tr("No keyring: kept for this run only"));
    v.removeKeyButton()->setEnabled(m_credentials->hasUserKey());
}

void SettingsWindowController::removeKey() {
    m_view->apiKey()->clear();
    m_view->status()->setText(tr("Your gateway key was removed"));
    m_credentials->removeUserKey(); // the label follows through `changed`
}

std::optional<QString> SettingsWindowController::gatewayURLProblem(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return tr("The Gateway URL must be a web address like %1.").arg(GatewayCredentials::defaultBaseURL);
    if (!GatewayClient::isSafeBaseURL(parsed)) return GatewayError::unsafeBaseURL().description();
    return std::nullopt;
}

// ---- The calendar for new events ----

void SettingsWindowController::fillDefaultCalendars(const QString &wanted,
                                                    const std::optional<QList<CalendarInfo>> &calendars) {
    QComboBox *box = m_view->defaultCalendar();
    const QSignalBlocker quiet(box);
    box->clear();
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

QCoro::Task<> SettingsWindowController::listCalendars(QPointer<SettingsWindowController> self, int listing) {
    const QString folder = self->configuredFolder(Integration::calendar);
    const QList<CalendarInfo> calendars = co_await QtConcurrent::run(&VdirCalendarStore::writableCalendars, folder);
    if (!self || listing != self->m_calendarListing) co_return; // a newer listing is on its way
    self->fillDefaultCalendars(self->m_view->defaultCalendar()->currentData().toString(), calendars);
}

void SettingsWindowController::updateEnabledFields() {
    const int index = m_view->provider()->currentIndex();
    const bool gateway = index <= 0 || ModelProvider::allCases().value(index) == ModelProviderKind::vercelGateway;
    m_view->gatewayModel()->setEnabled(gateway);
    m_view->gatewayURL()->setEnabled(gateway);
    m_view->apiKey()->setEnabled(gateway);
    m_view->ollamaEndpoint()->setEnabled(!gateway);
    m_view->ollamaModel()->setEnabled(!gateway);
}

void SettingsWindowController::providerChanged() { updateEnabledFields(); }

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

    if (!SettingsWindowView::integrationsUseFolders) return;
    const QPair<Integration, QLabel *> labels[] = {{Integration::notes, v.notesPermission()},
                                                   {Integration::calendar, v.calendarPermission()},
                                                   {Integration::music, v.musicPermission()}};
    for (const auto &[which, label] : labels) {
        const QString folder = configuredFolder(which);
        label->setToolTip(folder.isEmpty() ? QString() : tr("Folder: %1").arg(folder));
        if (QLabel *shown = v.folderLabel(which)) {
            shown->setText(folder.isEmpty() ? QString() : tr("Folder: %1").arg(shownFolder(folder)));
            shown->setToolTip(folder);
        }
    }
}

// ---- Calendar switch ----

void SettingsWindowController::calendarToggleChanged() {
    SettingsWindowView &v = *m_view;
    m_services.settings->setIntegrations(
        {v.notesEnabled()->isChecked(), v.calendarEnabled()->isChecked(), v.musicEnabled()->isChecked()});
    updatePermissionLabels();
    if (!v.calendarEnabled()->isChecked()) {
        v.status()->setText(Wording::pick(tr("Apple Calendar is off"), tr("Calendar is off")));
        return;
    }
    requestCalendarAccess();
}

void SettingsWindowController::requestCalendarAccess() {
    if (!m_view->calendarEnabled()->isEnabled()) return; // a request is already open
    m_view->calendarEnabled()->setEnabled(false);
    m_view->status()->setText(tr("Requesting Calendar access…"));
    // After an earlier refusal there is no system settings page to fix it in: ask again.
    const CalendarAuthorizationStatus current = m_access.calendarStatus();
    const bool askAgain =
        current == CalendarAuthorizationStatus::denied || current == CalendarAuthorizationStatus::restricted;
    runCalendarRequest(this, m_services, askAgain, m_access.askCalendarAgain);
}

QCoro::Task<> SettingsWindowController::runCalendarRequest(QPointer<SettingsWindowController> self, Services services,
                                                           bool askAgain,
                                                           std::function<QCoro::Task<bool>()> askCalendarAgain) {
    QString message;
    try {
        bool granted = false;
        if (askAgain)
            granted = co_await askCalendarAgain();
        else
            granted = co_await services.calendar->requestFullAccess();
        message = granted ? Wording::pick(tr("Apple Calendar access allowed"), tr("Calendar access allowed"))
                          : Wording::pick(tr("Calendar access wasn’t granted — check System Settings"),
                                          tr("Calendar access wasn’t granted — Save & Test asks again"));
    } catch (const std::exception &e) {
        message = describe(e);
    }
    if (!self) co_return;
    self->m_view->status()->setText(message);
    self->updatePermissionLabels();
    self->m_view->calendarEnabled()->setEnabled(true);
}

// ---- Save and test ----

void SettingsWindowController::saveAndTest() {
    SettingsWindowView &v = *m_view;
    if (!v.saveButton()->isEnabled()) return; // a test is already running

    // A bad address stops the save before anything is stored, so the user can correct it.
    const QString gatewayURL = v.gatewayURL()->text().trimmed();
    if (!gatewayURL.isEmpty()) {
        if (const auto problem = gatewayURLProblem(gatewayURL)) {
            v.status()->setText(*problem);
            v.gatewayURL()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The fallback is not pinned, so a later deployment address still applies.
    const bool typedAddress = !gatewayURL.isEmpty() && gatewayURL != m_credentials->fallbackBaseURL();
    // The key leaves the field at once: it lives in the keyring, not in a widget.
    const QString newKey = v.apiKey()->text().trimmed();
    v.apiKey()->clear();

    const ModelProviderKind provider = ModelProvider::allCases().value(std::max(v.provider()->currentIndex(), 0));
    QString gatewayModel = v.gatewayModel()->text().trimmed();
    if (gatewayModel.isEmpty()) gatewayModel = ModelSettings::defaultGatewayModel;
    const QString ollamaModel = v.ollamaModel()->text().trimmed();
    QString ollamaEndpoint = v.ollamaEndpoint()->text().trimmed();
    if (ollamaEndpoint.isEmpty()) ollamaEndpoint = ModelSettings::defaultOllamaEndpoint;
    AppSettings &settings = *m_services.settings;
    settings.setModel({provider, gatewayModel, ollamaModel, ollamaEndpoint});
    settings.setGatewayBaseURL(typedAddress ? std::optional<QString>(gatewayURL) : std::nullopt);

    const IntegrationSettings integrations{v.notesEnabled()->isChecked(), v.calendarEnabled()->isChecked(),
                                           v.musicEnabled()->isChecked()};
    settings.setIntegrations(integrations);

    if (v.startAtLogin()->isChecked() != Autostart::isEnabled()) {
        if (!Autostart::setEnabled(v.startAtLogin()->isChecked(), QCoreApplication::applicationFilePath()))
            qWarning("mizzpet: cannot change %s", qPrintable(Autostart::entryPath()));
        v.startAtLogin()->setChecked(Autostart::isEnabled());
        Q_EMIT startAtLoginChanged(v.startAtLogin()->isChecked());
    }

    QList<PetAppearance::Accessory> accessories;
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories())
        if (v.accessoryButton(accessory)->isChecked()) accessories.append(accessory);
    settings.setAppearance(PetAppearance(PetAppearance::allColors().value(std::max(v.petColor()->currentIndex(), 0)),
                                         accessories,
                                         PetAppearance::allStyles().value(std::max(v.petStyle()->currentIndex(), 0))));

    if (QComboBox *calendars = v.defaultCalendar()) {
        const QString chosen = calendars->currentData().toString();
        settings.setDefaultCalendar(chosen);
    }

    v.saveButton()->setEnabled(false);
    v.status()->setText(tr("Testing connection…"));
    // After an earlier refusal there is no system settings page to fix it in: ask again.
    const CalendarAuthorizationStatus calendar = m_access.calendarStatus();
    const bool askCalendarAgain = integrations.calendarEnabled && (calendar == CalendarAuthorizationStatus::denied ||
                                                                   calendar == CalendarAuthorizationStatus::restricted);
    const MusicAuthorizationStatus music = m_access.musicStatus();
    const bool askMusicAgain = integrations.appleMusicEnabled && (music == MusicAuthorizationStatus::denied ||
                                                                  music == MusicAuthorizationStatus::restricted);
    runConnectionTest(this, m_services, newKey, integrations.calendarEnabled, integrations.appleMusicEnabled,
                      askCalendarAgain ? m_access.askCalendarAgain : std::function<QCoro::Task<bool>()>(),
                      askMusicAgain ? m_access.askMusicAgain : std::function<QCoro::Task<bool>()>());
}

QCoro::Task<> SettingsWindowController::runConnectionTest(QPointer<SettingsWindowController> self, Services services,
                                                          QString newKey, bool calendarOn, bool musicOn,
                                                          std::function<QCoro::Task<bool>()> askCalendarAgain,
                                                          std::function<QCoro::Task<bool>()> askMusicAgain) {
    std::optional<QString> failure;
    QString detail;
    // The test below uses the new key; without a keyring it is kept for this run.
    if (!newKey.isEmpty()) co_await services.credentials->setUserKey(newKey);
    if (calendarOn) {
        try {
            const bool granted =
                askCalendarAgain ? co_await askCalendarAgain() : co_await services.calendar->requestFullAccess();
            if (!granted)
                failure = Wording::pick(CalendarTool::CalendarError::denied().description(),
                                        tr("Calendar access was not granted. Save & Test asks again."));
        } catch (const std::exception &e) {
            failure = describe(e);
        }
    }
    if (!failure && musicOn) {
        try {
            // The answer does not change the test.
            if (askMusicAgain)
                co_await askMusicAgain();
            else
                co_await services.music->requestAccess();
        } catch (const std::exception &) {
        }
    }
    if (!failure) {
        try {
            const ModelService::Discovery found = co_await services.models->discoverModels();
            detail = tr("%1 · %2").arg(found.first, AssistantEngine::versionLabel());
        } catch (const std::exception &e) {
            failure = describe(e);
        }
    }
    if (!self) co_return;
    if (failure) {
        self->m_view->status()->setText(*failure);
    } else {
        self->m_view->status()->setText(tr("Connected · %1").arg(detail));
        Q_EMIT self->settingsSaved(detail);
    }
    if (!self) co_return; // the callback may have closed everything
    self->updatePermissionLabels();
    self->m_view->saveButton()->setEnabled(true);
}

// ---- Showing ----

void SettingsWindowController::show() {
    loadSettings();
    QDialog *window = m_view.get();
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (m_view->calendarEnabled()->isChecked() &&
        m_access.calendarStatus() == CalendarAuthorizationStatus::notDetermined)
        requestCalendarAccess();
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
    auto *dialog = new QFileDialog(m_view.get(), folderDialogTitle(integration), configuredFolder(integration));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setProperty("integrationFolderKey", folderKey(integration));
    connect(dialog, &QFileDialog::fileSelected, this, [this, integration](const QString &folder) {
        if (folder.isEmpty()) return;
        AppSettings &settings = *m_services.settings;
        if (integration == Integration::notes)
            settings.setNotesFolder(folder);
        else if (integration == Integration::calendar)
            settings.setCalendarsFolder(folder);
        else
            settings.setMusicFolder(folder);
        updatePermissionLabels();
        if (integration == Integration::calendar && m_view->defaultCalendar()) listCalendars(this, ++m_calendarListing);
    });
    dialog->open(); // window-modal, without a nested event loop
}
