/*
 * Persists the user's choices in a UserDefaults store and announces each change by signal. The
 * model, integration and appearance records and the gateway address are decoded once, in the
 * constructor; every other value is read from the store on each call and written through by its
 * setter. Flags are kept as "true" or "false", or removed to mean the default, and storeString
 * removes a key instead of storing an empty string.
 */
#include "config/AppSettings.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {
// A missing key and a failed decode both yield a default-constructed record, so a damaged value
// reads as the defaults.
template <typename Record> Record stored(UserDefaults &defaults, const QString &key) {
    const auto data = defaults.data(key);
    if (!data) return {};
    return Record::decode(*data).value_or(Record{});
}
} // namespace

// The initializers call store(), which reads m_defaults, so m_defaults must stay declared before
// the members it feeds.
AppSettings::AppSettings(std::shared_ptr<UserDefaults> defaults, QObject *parent)
    : QObject(parent), m_defaults(std::move(defaults)),
      m_model(stored<ModelSettings>(store(), SettingsKey::modelSettings)),
      m_integrations(stored<IntegrationSettings>(store(), SettingsKey::integrationSettings)),
      m_appearance(stored<PetAppearance>(store(), SettingsKey::petAppearance)),
      m_gatewayBaseURL(store().string(SettingsKey::gatewayBaseURL)) {
    // An empty stored address counts as none, as setGatewayBaseURL also treats it.
    if (m_gatewayBaseURL && m_gatewayBaseURL->isEmpty()) m_gatewayBaseURL.reset();
    // The replacement is saved at once, so later reads of the store agree with m_model.
    if (ModelSettings::isRetiredGatewayModel(m_model.gatewayModel)) {
        m_model.gatewayModel = ModelSettings::defaultGatewayModel;
        store().setData(SettingsKey::modelSettings, m_model.encode());
    }
}

AppSettings::~AppSettings() = default;

// With no store given, the standard store is looked up on each call: the plain values follow it,
// while the records already read do not.
UserDefaults &AppSettings::store() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

void AppSettings::setModel(const ModelSettings &model) {
    // Writes to the store before updating the member and emitting, so slots that read the store
    // see the new value.
    store().setData(SettingsKey::modelSettings, model.encode());
    m_model = model;
    Q_EMIT modelChanged(m_model);
}

void AppSettings::setIntegrations(const IntegrationSettings &integrations) {
    store().setData(SettingsKey::integrationSettings, integrations.encode());
    m_integrations = integrations;
    Q_EMIT integrationsChanged(m_integrations);
}

void AppSettings::setAppearance(const PetAppearance &appearance) {
    store().setData(SettingsKey::petAppearance, appearance.encode());
    m_appearance = appearance;
    Q_EMIT appearanceChanged(m_appearance);
}

// Asks the store rather than m_model, which holds a record even when nothing was saved.
bool AppSettings::hasSavedModel() const { return store().data(SettingsKey::modelSettings).has_value(); }

void AppSettings::setGatewayBaseURL(const std::optional<QString> &url) {
    if (url && !url->isEmpty()) {
        store().setString(SettingsKey::gatewayBaseURL, *url);
        m_gatewayBaseURL = url;
    } else {
        store().remove(SettingsKey::gatewayBaseURL);
        m_gatewayBaseURL.reset();
    }
    Q_EMIT gatewayBaseURLChanged(m_gatewayBaseURL);
}

void AppSettings::storeString(const QString &key, const std::optional<QString> &value) {
    // Empty and absent are treated alike, so an unset key and a cleared one read back the same.
    if (value && !value->isEmpty())
        store().setString(key, *value);
    else
        store().remove(key);
}

QString AppSettings::notesFolder() const { return store().string(SettingsKey::notesFolder).value_or(QString()); }
QString AppSettings::calendarsFolder() const {
    return store().string(SettingsKey::calendarsFolder).value_or(QString());
}
QString AppSettings::musicFolder() const { return store().string(SettingsKey::musicFolder).value_or(QString()); }

void AppSettings::setNotesFolder(const QString &folder) {
    storeString(SettingsKey::notesFolder, folder);
    Q_EMIT notesFolderChanged(folder);
}

void AppSettings::setCalendarsFolder(const QString &folder) {
    storeString(SettingsKey::calendarsFolder, folder);
    Q_EMIT calendarsFolderChanged(folder);
}

void AppSettings::setMusicFolder(const QString &folder) {
    storeString(SettingsKey::musicFolder, folder);
    Q_EMIT musicFolderChanged(folder);
}

// A blank or whitespace-only value means none. A relative path is resolved from the home directory
// and cleanPath folds "." and ".." segments: "Notes/../Cal" with home /home/u becomes /home/u/Cal.
std::optional<QString> AppSettings::resolvedFolder(const QString &stored) {
    if (stored.trimmed().isEmpty()) return std::nullopt;
    return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(stored));
}

QString AppSettings::defaultCalendar() const {
    return store().string(SettingsKey::defaultCalendar).value_or(QString());
}

void AppSettings::setDefaultCalendar(const QString &calendar) {
    storeString(SettingsKey::defaultCalendar, calendar);
    Q_EMIT defaultCalendarChanged(calendar);
}

QString AppSettings::language() const { return store().string(SettingsKey::language).value_or(QString()); }

void AppSettings::setLanguage(const QString &code) {
    // Returns without storing or signalling when the code is unchanged; the other setters here
    // always emit.
    if (code == language()) return;
    storeString(SettingsKey::language, code);
    Q_EMIT languageChanged(code);
}

std::optional<QString> AppSettings::calendarAuthorization() const {
    return store().string(SettingsKey::calendarAuthorization);
}

void AppSettings::setCalendarAuthorization(const std::optional<QString> &raw) {
    storeString(SettingsKey::calendarAuthorization, raw);
    Q_EMIT calendarAuthorizationChanged(raw);
}

std::optional<QString> AppSettings::musicAuthorization() const {
    return store().string(SettingsKey::musicAuthorization);
}

void AppSettings::setMusicAuthorization(const std::optional<QString> &raw) {
    storeString(SettingsKey::musicAuthorization, raw);
    Q_EMIT musicAuthorizationChanged(raw);
}

std::optional<QDateTime> AppSettings::lastAutomaticUpdateCheck() const {
    return store().date(SettingsKey::lastAutomaticUpdateCheck);
}

void AppSettings::setLastAutomaticUpdateCheck(const QDateTime &when) {
    store().setDate(SettingsKey::lastAutomaticUpdateCheck, when);
    Q_EMIT lastAutomaticUpdateCheckChanged(when);
}

PetPlacement AppSettings::petPlacement() const {
    // A missing value is decoded from an empty byte array, leaving its meaning to
    // PetPlacement::decode.
    return PetPlacement::decode(store().data(SettingsKey::petPlacement).value_or(QByteArray()));
}

void AppSettings::setPetPlacement(const PetPlacement &placement) {
    store().setData(SettingsKey::petPlacement, placement.encode());
    Q_EMIT petPlacementChanged(placement);
}

// With null, makes a new owner over the standard store on every call.
std::shared_ptr<AppSettings> AppSettings::orStandard(std::shared_ptr<AppSettings> settings) {
    return settings ? std::move(settings) : std::make_shared<AppSettings>();
}

QByteArray AppSettings::toolServerChoices() const {
    return store().data(SettingsKey::toolServerChoices).value_or(QByteArray());
}

void AppSettings::setToolServerChoices(const QByteArray &json) {
    // An empty JSON removes the key, so toolServerChoices reads back empty either way.
    if (json.isEmpty())
        store().remove(SettingsKey::toolServerChoices);
    else
        store().setData(SettingsKey::toolServerChoices, json);
    Q_EMIT toolServerChoicesChanged(json);
}

bool AppSettings::remindersEnabled() const {
    // Anything but the exact string "false", a missing key included, reads as on.
    return store().string(SettingsKey::remindersEnabled) != QStringLiteral("false");
}

void AppSettings::setRemindersEnabled(bool on) {
    store().setString(SettingsKey::remindersEnabled, on ? QStringLiteral("true") : QStringLiteral("false"));
    Q_EMIT remindersEnabledChanged(on);
}

std::optional<int> AppSettings::remindMe() const {
    const std::optional<QString> raw = store().string(SettingsKey::remindMe);
    // "never" means no reminder. A missing, unparsable or out-of-range value reads as 0: "1500" is
    // over 1440 minutes, a day, and gives 0.
    if (raw == QStringLiteral("never")) return std::nullopt;
    bool ok = false;
    const int minutes = raw ? raw->toInt(&ok) : 0;
    return ok && minutes >= 0 && minutes <= 24 * 60 ? minutes : 0;
}

// Negative minutes are stored as 0, and values above a day are stored as given but read back as 0;
// the signal carries the value as passed.
void AppSettings::setRemindMe(std::optional<int> minutesBefore) {
    store().setString(SettingsKey::remindMe,
                      minutesBefore ? QString::number(std::max(0, *minutesBefore)) : QStringLiteral("never"));
    Q_EMIT remindMeChanged(minutesBefore);
}

bool AppSettings::showDesktopNotifications() const {
    return store().string(SettingsKey::showDesktopNotifications) != QStringLiteral("false");
}

void AppSettings::setShowDesktopNotifications(bool on) {
    store().setString(SettingsKey::showDesktopNotifications, on ? QStringLiteral("true") : QStringLiteral("false"));
    Q_EMIT showDesktopNotificationsChanged(on);
}

QString AppSettings::chatShortcut() const {
    // A missing key gives the default shortcut, while a stored empty string comes back empty,
    // meaning off.
    return store().string(SettingsKey::chatShortcut).value_or(defaultChatShortcut);
}

// Stored also when empty: off is a choice, unlike a key never set.
void AppSettings::setChatShortcut(const QString &portableText) {
    store().setString(SettingsKey::chatShortcut, portableText);
    Q_EMIT chatShortcutChanged(portableText);
}

// Only "true" counts, and setReduceMotion removes the key for off.
bool AppSettings::reduceMotion() const { return store().string(SettingsKey::reduceMotion) == QStringLiteral("true"); }

void AppSettings::setReduceMotion(bool on) {
    if (on)
        store().setString(SettingsKey::reduceMotion, QStringLiteral("true"));
    else
        store().remove(SettingsKey::reduceMotion);
    Q_EMIT reduceMotionChanged(on);
}

SpeechInputSettings AppSettings::speechInput() const {
    SpeechInputSettings speech;
    speech.enabled = store().string(SettingsKey::speechInputEnabled) == QStringLiteral("true");
    speech.endpoint = store().string(SettingsKey::speechInputEndpoint).value_or(QString());
    // The model falls back to the default both when the key is missing and when the stored name is
    // blank.
    speech.model = store().string(SettingsKey::speechInputModel).value_or(SpeechInputSettings::defaultModel);
    if (speech.model.trimmed().isEmpty()) speech.model = SpeechInputSettings::defaultModel;
    speech.sendAfterSpeaking = store().string(SettingsKey::sendAfterSpeaking) == QStringLiteral("true");
    return speech;
}

void AppSettings::setSpeechInput(const SpeechInputSettings &speech) {
    // Flags are stored as "true" or removed, which the getter reads back as false.
    const auto flag = [this](const QString &key, bool on) {
        if (on)
            store().setString(key, QStringLiteral("true"));
        else
            store().remove(key);
    };
    flag(SettingsKey::speechInputEnabled, speech.enabled);
    flag(SettingsKey::sendAfterSpeaking, speech.sendAfterSpeaking);
    storeString(SettingsKey::speechInputEndpoint, speech.endpoint.trimmed());
    const QString model = speech.model.trimmed();
    // A model equal to the default is removed so the getter's fallback supplies it; the signal
    // carries speechInput() as re-read from the store, with the endpoint and model trimmed.
    storeString(SettingsKey::speechInputModel,
                model == SpeechInputSettings::defaultModel ? QString() : model);
    Q_EMIT speechInputChanged(speechInput());
}

bool AppSettings::readRepliesAloud() const {
    return store().string(SettingsKey::readRepliesAloud) == QStringLiteral("true");
}

void AppSettings::setReadRepliesAloud(bool on) {
    if (on)
        store().setString(SettingsKey::readRepliesAloud, QStringLiteral("true"));
    else
        store().remove(SettingsKey::readRepliesAloud);
    Q_EMIT readRepliesAloudChanged(on);
}

QString AppSettings::speechEngine() const { return store().string(SettingsKey::speechEngine).value_or(QString()); }

void AppSettings::setSpeechEngine(const QString &name) {
    storeString(SettingsKey::speechEngine, name);
    Q_EMIT speechEngineChanged(name);
}

QString AppSettings::speechVoice() const { return store().string(SettingsKey::speechVoice).value_or(QString()); }

void AppSettings::setSpeechVoice(const QString &name) {
    storeString(SettingsKey::speechVoice, name);
    Q_EMIT speechVoiceChanged(name);
}

double AppSettings::speechRate() const {
    bool ok = false;
    // Unparsable, missing or non-finite values read as 0, and others are clamped to [-1, 1]: "2.5"
    // reads as 1.
    const double rate = store().string(SettingsKey::speechRate).value_or(QString()).toDouble(&ok);
    return ok && std::isfinite(rate) ? std::clamp(rate, -1.0, 1.0) : 0.0;
}

void AppSettings::setSpeechRate(double rate) {
    // Clamped the same way before storing; 0, the default, removes the key, and the signal carries
    // the clamped rate.
    rate = std::isfinite(rate) ? std::clamp(rate, -1.0, 1.0) : 0.0;
    if (rate == 0)
        store().remove(SettingsKey::speechRate);
    else
        store().setString(SettingsKey::speechRate, QString::number(rate));
    Q_EMIT speechRateChanged(rate);
}
