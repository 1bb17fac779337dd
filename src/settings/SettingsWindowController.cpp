/*
 * Drives the settings dialog. It fills the view from AppSettings and the gateway credentials,
 * reads the controls back as settings values, and on Save & Test stores them and then runs a
 * connection test as a coroutine. Only the language takes effect as soon as it is picked. The
 * pet's look is previewed through appearancePreviewed, and loading puts back the stored look.
 * hasUnsavedChanges compares the shown values with the stored ones, and closing without saving
 * reloads the stored values. The coroutines hold the controller through a QPointer and stop if it
 * is gone.
 */
#include "settings/SettingsWindowController.h"

#include "assistant/AssistantEngine.h" // versionLabel
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "model/MizzError.h"
#include "model/Settings.h"
#include "platform/Autostart.h"
#include "platform/Wording.h"
#include "providers/GatewayClient.h"
#include "providers/ModelService.h"
#include "providers/ServerWords.h"
#include "settings/ReminderSettingsRows.h"
#include "settings/KeyboardSection.h"
#include "settings/SpeechInputSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

// A MizzError gives its own description; other exceptions give their what() text.
QString describe(const std::exception &error) {
    if (const auto *mizz = dynamic_cast<const MizzError *>(&error)) return mizz->description();
    return QString::fromUtf8(error.what());
}

} // namespace

SettingsWindowController::SettingsWindowController(Services services, Access access, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_access(std::move(access)),
      m_view(std::make_unique<SettingsWindowView>()) {
    const std::shared_ptr<AppSettings> settings = m_services.settings;
    // Each access hook the caller left empty falls back to the platform function. The lambdas hold
    // the settings by shared pointer, so they stay usable after the constructor returns.
    if (!m_access.calendarStatus)
        m_access.calendarStatus = [settings] { return platformCalendarAuthorizationStatus(settings); };
    if (!m_access.askCalendarAgain) m_access.askCalendarAgain = [settings] { return askCalendarAccessAgain(settings); };
    if (!m_access.musicStatus) m_access.musicStatus = [settings] { return platformMusicAuthorizationStatus(settings); };
    if (!m_access.askMusicAgain) m_access.askMusicAgain = [settings] { return askMusicAccessAgain(settings); };

    // When no credentials are given they come from the model service; m_credentials is a raw
    // pointer kept alive by the shared pointer in m_services.
    if (!m_services.credentials) m_services.credentials = m_services.models->credentials();
    m_credentials = m_services.credentials.get();
    connect(m_credentials, &GatewayCredentials::changed, this, [this] { updateAuthentication(); });
    connect(m_view->removeKeyButton(), &QPushButton::clicked, this, [this] { removeKey(); });

    for (Integration which : {Integration::notes, Integration::calendar, Integration::music})
        if (QPushButton *choose = m_view->folderButton(which))
            connect(choose, &QPushButton::clicked, this, [this, which] { chooseFolder(which); });
    connect(m_view->provider(), &QComboBox::currentIndexChanged, this, [this] { providerChanged(); });
    // clicked fires only on user action, so access is asked only when the user flips the switch;
    // toggled on the next line also fires on setChecked, which keeps the reminder rows in step
    // during loading.
    connect(m_view->calendarEnabled(), &QCheckBox::clicked, this, [this] { calendarToggleChanged(); });
    connect(m_view->calendarEnabled(), &QCheckBox::toggled, m_view->reminders(), &ReminderSettingsRows::setCalendarOn);
    connect(m_view->musicEnabled(), &QCheckBox::clicked, this, [this] { musicToggleChanged(); });
    connect(m_view->notesEnabled(), &QCheckBox::toggled, this, [this] { updatePermissionLabels(); });
    connect(m_view->saveButton(), &QPushButton::clicked, this, [this] { saveAndTest(); });
    // rejected covers Escape and the close button; unsaved edits are dropped by reloading.
    connect(m_view.get(), &QDialog::rejected, this, [this] { discardUnsaved(); });

    connect(m_view->petColor(), &QComboBox::currentIndexChanged, this, [this] { previewAppearance(); });
    connect(m_view->petStyle(), &QComboBox::currentIndexChanged, this, [this] { previewAppearance(); });
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories())
        connect(m_view->accessoryButton(accessory), &QCheckBox::toggled, this, [this] { previewAppearance(); });

    // The language is the one choice applied at once: the window itself has to be readable in it.
    connect(m_view->language(), &QComboBox::activated, this,
            [this] { m_services.settings->setLanguage(m_view->language()->currentData().toString()); });
    // After a language change, the texts the controller sets itself are written again in the new
    // language.
    connect(m_view.get(), &SettingsWindowView::retranslated, this, [this] { retranslate(); });

    loadSettings();
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::retranslate() {
    // Item 0 is the Automatic entry added by fillDefaultCalendars; the controller set its text, so
    // it is retranslated here.
    if (QComboBox *calendars = m_view->defaultCalendar(); calendars && calendars->count() > 0)
        calendars->setItemText(0, tr("Automatic"));
    updatePermissionLabels();
    updateAuthentication();
    if (m_view->isVisible()) m_view->fitToScreen(); // longer texts widen the window
}

// ---- Filling the controls ----

void SettingsWindowController::loadSettings() {
    SettingsWindowView &v = *m_view;
    AppSettings &settings = *m_services.settings;
    // While m_loading is set, previewAppearance ignores the colour, style and accessory changes
    // made below.
    m_loading = true;
    // Folders picked but not saved are dropped.
    m_chosenFolders.clear();
    const ModelSettings &model = settings.model();
    const int providerIndex = int(ModelProvider::allCases().indexOf(model.provider));
    {
        const QSignalBlocker quiet(v.provider());
        // A provider missing from allCases gives -1, which is clamped to the first entry. The
        // blocker keeps providerChanged from running; updateEnabledFields runs later instead.
        v.provider()->setCurrentIndex(std::max(providerIndex, 0));
    }
    v.gatewayModel()->setText(model.gatewayModel);
    v.gatewayURL()->setPlaceholderText(m_credentials->fallbackBaseURL());
    v.gatewayURL()->setText(m_credentials->baseURL());
    // The key field always starts empty; a stored key is only hinted at through the placeholder.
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
    v.reminders()->load(settings);
    v.musicEnabled()->setChecked(integrations.appleMusicEnabled);
    v.startAtLogin()->setChecked(Autostart::isEnabled());
    v.keyboard()->load(settings);
    v.speechInput()->load(settings);

    if (v.defaultCalendar()) {
        // The stored choice stands in until the calendars are listed.
        const QString stored = settings.defaultCalendar();
        fillDefaultCalendars(stored, std::nullopt);
        // Starts a fresh listing, whose number makes any older listing's result be ignored.
        listCalendars(this, ++m_calendarListing);
    }

    {
        const QSignalBlocker quiet(v.language());
        v.language()->setCurrentIndex(std::max(v.language()->findData(settings.language()), 0));
    }

    updatePermissionLabels();
    updateEnabledFields();
    updateAuthentication();
    m_loading = false;
    // The pet shows a look that was never saved: back to the stored one.
    if (std::exchange(m_previewed, std::nullopt).value_or(appearance) != appearance)
        Q_EMIT appearancePreviewed(appearance);
}

// ---- What the controls stand for ----

ModelSettings SettingsWindowController::shownModel() const {
    const SettingsWindowView &v = *m_view;
    // A current index of -1 is clamped to 0, and value() gives a default-constructed kind for an
    // index past the list.
    const ModelProviderKind provider = ModelProvider::allCases().value(std::max(v.provider()->currentIndex(), 0));
    QString gatewayModel = v.gatewayModel()->text().trimmed();
    // Blank fields fall back to the defaults, so an empty gateway model or Ollama endpoint is
    // never stored; the Ollama model may stay empty.
    if (gatewayModel.isEmpty()) gatewayModel = ModelSettings::defaultGatewayModel;
    QString ollamaEndpoint = v.ollamaEndpoint()->text().trimmed();
    if (ollamaEndpoint.isEmpty()) ollamaEndpoint = ModelSettings::defaultOllamaEndpoint;
    return {provider, gatewayModel, v.ollamaModel()->text().trimmed(), ollamaEndpoint};
}

PetAppearance SettingsWindowController::shownAppearance() const {
    const SettingsWindowView &v = *m_view;
    QList<PetAppearance::Accessory> accessories;
    for (PetAppearance::Accessory accessory : PetAppearance::allAccessories())
        if (v.accessoryButton(accessory)->isChecked()) accessories.append(accessory);
    return PetAppearance(PetAppearance::allColors().value(std::max(v.petColor()->currentIndex(), 0)), accessories,
                         PetAppearance::allStyles().value(std::max(v.petStyle()->currentIndex(), 0)));
}

IntegrationSettings SettingsWindowController::shownIntegrations() const {
    return {m_view->notesEnabled()->isChecked(), m_view->calendarEnabled()->isChecked(),
            m_view->musicEnabled()->isChecked()};
}

// The address to pin; absent for the fallback, which is not pinned so a later deployment
// address still applies.
std::optional<QString> SettingsWindowController::shownGatewayURL() const {
    const QString url = m_view->gatewayURL()->text().trimmed();
    // For example, typing exactly the fallback address gives nullopt and unpins the URL.
    if (url.isEmpty() || url == m_credentials->fallbackBaseURL()) return std::nullopt;
    return url;
}

bool SettingsWindowController::hasUnsavedChanges() const {
    const AppSettings &settings = *m_services.settings;
    // Pinned means the credentials' base URL differs from the fallback; this mirrors
    // shownGatewayURL, so an untouched field compares equal.
    const bool pinned = m_credentials->baseURL() != m_credentials->fallbackBaseURL();
    return shownModel() != settings.model() || shownAppearance() != settings.appearance() ||
           shownIntegrations() != settings.integrations() ||
           shownGatewayURL() != (pinned ? std::optional<QString>(m_credentials->baseURL()) : std::nullopt) ||
           !m_view->apiKey()->text().trimmed().isEmpty() ||
           m_view->startAtLogin()->isChecked() != Autostart::isEnabled() || !m_chosenFolders.isEmpty() ||
           m_view->keyboard()->differsFrom(settings) || m_view->speechInput()->differsFrom(settings) ||
           (m_view->defaultCalendar() &&
            m_view->defaultCalendar()->currentData().toString() != settings.defaultCalendar());
}

void SettingsWindowController::previewAppearance() {
    if (m_loading) return;
    m_previewed = shownAppearance();
    Q_EMIT appearancePreviewed(*m_previewed);
}

void SettingsWindowController::discardUnsaved() {
    // Measured before the reload, because the reload resets the controls and the check would then
    // always be false.
    const bool unsaved = hasUnsavedChanges();
    loadSettings();
    if (unsaved) m_view->showStatus([] { return tr("Changes discarded"); });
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
    // The placeholder tells where a user key is kept; without one, it tells whether a typed key
    // would reach the keyring.
    if (m_credentials->hasUserKey())
        v.apiKey()->setPlaceholderText(m_credentials->keySource() == GatewayCredentials::KeySource::keyring
                                           ? tr("Stored in the keyring")
                                           : tr("Kept for this run only"));
    else
        v.apiKey()->setPlaceholderText(m_credentials->keyringAvailable() ? tr("Paste your gateway key")
                                                                         : tr("No keyring: kept for this run only"));
    v.apiKey()->setToolTip(v.apiKey()->placeholderText()); // the field may be too short to show it all
    v.removeKeyButton()->setEnabled(m_credentials->hasUserKey());
}

void SettingsWindowController::removeKey() {
    m_view->apiKey()->clear();
    m_view->showStatus([] { return tr("Your gateway key was removed"); });
    m_credentials->removeUserKey(); // the label follows through `changed`
}

std::optional<QString> SettingsWindowController::gatewayURLProblem(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return tr("The Gateway URL must be a web address like %1.").arg(GatewayCredentials::defaultBaseURL);
    // A well-formed address must then also pass the client's own base-URL check, and fails with
    // that error's description.
    if (!GatewayClient::isSafeBaseURL(parsed)) return GatewayError::unsafeBaseURL().description();
    return std::nullopt;
}

void SettingsWindowController::updateEnabledFields() {
    const int index = m_view->provider()->currentIndex();
    // An index of -1 or 0 counts as the gateway; otherwise the provider at that index decides. The
    // fields of the other provider are disabled.
    const bool gateway = index <= 0 || ModelProvider::allCases().value(index) == ModelProviderKind::vercelGateway;
    m_view->gatewayModel()->setEnabled(gateway);
    m_view->gatewayURL()->setEnabled(gateway);
    m_view->apiKey()->setEnabled(gateway);
    m_view->ollamaEndpoint()->setEnabled(!gateway);
    m_view->ollamaModel()->setEnabled(!gateway);
}

void SettingsWindowController::providerChanged() { updateEnabledFields(); }

// ---- Save and test ----

void SettingsWindowController::saveAndTest() {
    SettingsWindowView &v = *m_view;
    // A disabled Save button marks a test in flight; runConnectionTest enables it again at its
    // end.
    if (!v.saveButton()->isEnabled()) return; // a test is already running

    // A bad address stops the save before anything is stored, so the user can correct it.
    const QString gatewayURL = v.gatewayURL()->text().trimmed();
    if (!gatewayURL.isEmpty()) {
        if (gatewayURLProblem(gatewayURL)) {
            v.showStatus(
                [gatewayURL] { return ServerWords::shown(gatewayURLProblem(gatewayURL).value_or(QString())); });
            v.gatewayURL()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The key leaves the field at once: it lives in the keyring, not in a widget.
    const QString newKey = v.apiKey()->text().trimmed();
    v.apiKey()->clear();

    AppSettings &settings = *m_services.settings;
    settings.setModel(shownModel());
    settings.setGatewayBaseURL(shownGatewayURL());
    const IntegrationSettings integrations = shownIntegrations();
    settings.setIntegrations(integrations);
    v.reminders()->save(settings);
    for (auto chosen = m_chosenFolders.cbegin(); chosen != m_chosenFolders.cend(); ++chosen) {
        if (chosen.key() == Integration::notes)
            settings.setNotesFolder(chosen.value());
        else if (chosen.key() == Integration::calendar)
            settings.setCalendarsFolder(chosen.value());
        else
            settings.setMusicFolder(chosen.value());
    }
    // Cleared after storing, so hasUnsavedChanges no longer counts the picks.
    m_chosenFolders.clear();

    if (v.startAtLogin()->isChecked() != Autostart::isEnabled()) {
        // A failure is only logged; the box is then set to what Autostart reports, and that state
        // is what the signal carries.
        if (!Autostart::setEnabled(v.startAtLogin()->isChecked(), QCoreApplication::applicationFilePath()))
            qWarning("mizzpet: cannot change %s", qPrintable(Autostart::entryPath()));
        v.startAtLogin()->setChecked(Autostart::isEnabled());
        Q_EMIT startAtLoginChanged(v.startAtLogin()->isChecked());
    }

    m_previewed.reset(); // the pet now shows the stored look
    settings.setAppearance(shownAppearance());

    if (QComboBox *calendars = v.defaultCalendar()) settings.setDefaultCalendar(calendars->currentData().toString());
    v.keyboard()->save(settings);
    v.speechInput()->save(settings);

    // Disabled until the test finishes; a second click returns at the check above.
    v.saveButton()->setEnabled(false);
    v.showStatus([] { return tr("Testing connection…"); });
    // A switch asks when it is turned on; a save asks only about access never asked before,
    // such as a switch on from an earlier version.
    runConnectionTest(
        this, m_services, newKey,
        integrations.calendarEnabled && m_access.calendarStatus() == CalendarAuthorizationStatus::notDetermined,
        integrations.appleMusicEnabled && m_access.musicStatus() == MusicAuthorizationStatus::notDetermined);
}

QCoro::Task<> SettingsWindowController::runConnectionTest(QPointer<SettingsWindowController> self, Services services,
                                                          QString newKey, bool askCalendar, bool askMusic) {
    std::function<QString()> failure;
    QString detail;
    bool calendarRefused = false;
    bool musicRefused = false;
    // The test below uses the new key; without a keyring it is kept for this run.
    if (!newKey.isEmpty()) co_await services.credentials->setUserKey(newKey);
    if (askCalendar) {
        try {
            // Calendar access is asked here only for a switch that was never asked about. A
            // refusal or an error sets failure, and every later step is skipped.
            calendarRefused = !co_await services.calendar->requestFullAccess();
            if (calendarRefused)
                failure = [] {
                    return ServerWords::shown(
                        Wording::pick(CalendarTool::CalendarError::denied().description(),
                                      tr("Calendar access was not granted. Switch Calendar on to ask again.")));
                };
        } catch (const std::exception &e) {
            failure = [text = describe(e)] { return ServerWords::shown(text); };
        }
    }
    // Music is skipped after a calendar failure; its refusal only unchecks the switch and does not
    // fail the test.
    if (!failure && askMusic) {
        try {
            // The answer does not change the test.
            musicRefused = !co_await services.music->requestAccess();
        } catch (const std::exception &) {
            musicRefused = true;
        }
    }
    if (!failure) {
        try {
            // Model discovery is the connection test itself; detail joins the first value found
            // with the app's version label.
            const ModelService::Discovery found = co_await services.models->discoverModels();
            detail = tr("%1 · %2").arg(found.first, AssistantEngine::versionLabel());
        } catch (const std::exception &e) {
            failure = [text = describe(e)] { return ServerWords::shown(text); };
        }
    }
    if (!self) co_return;
    // Refused switches are also turned off in storage, because the save above already stored them
    // as on.
    if (calendarRefused) self->refused(Integration::calendar, true);
    if (musicRefused) self->refused(Integration::music, true);
    if (failure) {
        self->m_view->showStatus(std::move(failure));
    } else {
        self->m_view->showStatus([detail] { return tr("Connected · %1").arg(detail); });
        Q_EMIT self->settingsSaved(detail);
    }
    if (!self) co_return; // the callback may have closed everything
    self->updatePermissionLabels();
    // Re-enabled last, which ends the busy state begun in saveAndTest.
    self->m_view->saveButton()->setEnabled(true);
}

// ---- Showing ----

void SettingsWindowController::show() {
    // Reloaded on every show, so the window never opens with edits left from an earlier visit.
    loadSettings();
    QDialog *window = m_view.get();
    m_view->fitToScreen();
    // Centred on the window's screen, or on the primary screen when the window has none yet.
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
    window->activateWindow();
    // A calendar switch that is on but was never asked about gets asked when the window opens; the
    // busy check in requestAccess stops a repeat request.
    if (m_view->calendarEnabled()->isChecked() &&
        m_access.calendarStatus() == CalendarAuthorizationStatus::notDetermined)
        requestCalendarAccess();
}

void SettingsWindowController::showGatewayKey() {
    if (m_view->isVisible()) {
        m_view->raise();
        m_view->activateWindow();
    } else {
        show();
    }
    // The gateway provider's position in the menu; changing the index runs providerChanged, which
    // enables the key field before it takes focus.
    const int gateway = int(ModelProvider::allCases().indexOf(ModelProviderKind::vercelGateway));
    if (m_view->provider()->currentIndex() != gateway) m_view->provider()->setCurrentIndex(gateway);
    m_view->scrollArea()->ensureWidgetVisible(m_view->apiKey());
    m_view->apiKey()->setFocus(Qt::OtherFocusReason);
}
