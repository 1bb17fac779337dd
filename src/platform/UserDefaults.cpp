/*
 * Stores small values through QSettings, either under "MizzPet"/"MizzPet" or in an INI file at a
 * given path. Each getter returns nothing unless the stored value has exactly the requested type.
 * Each setter and `remove` syncs at once. The process-wide instance comes from a ServiceSlot.
 */
#include "platform/UserDefaults.h"
#include "platform/ServiceSlot.h"

#include <QSettings>

using UserDefaultsSlot = ServiceSlot<UserDefaults, QSettingsUserDefaults>;

// `standard` and `sharedStandard` return the same instance; a QSettingsUserDefaults is created on
// the first call.
UserDefaults &UserDefaults::standard() { return *UserDefaultsSlot::get(); }

std::shared_ptr<UserDefaults> UserDefaults::sharedStandard() { return UserDefaultsSlot::get(); }

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) { UserDefaultsSlot::set(std::move(defaults)); }

struct QSettingsUserDefaults::Impl {
    std::unique_ptr<QSettings> settings;
};

QSettingsUserDefaults::QSettingsUserDefaults() : d(std::make_unique<Impl>()) {
    d->settings = std::make_unique<QSettings>(QStringLiteral("MizzPet"), QStringLiteral("MizzPet"));
}

QSettingsUserDefaults::QSettingsUserDefaults(const QString &iniPath) : d(std::make_unique<Impl>()) {
    d->settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

QSettingsUserDefaults::~QSettingsUserDefaults() = default;

std::optional<QByteArray> QSettingsUserDefaults::data(const QString &key) const {
    const QVariant v = d->settings->value(key);
    // The type must match exactly: a value stored with setString reads as absent through data().
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

void QSettingsUserDefaults::setData(const QString &key, const QByteArray &value) {
    d->settings->setValue(key, value);
    // Syncing after each write puts the value in storage before the call returns.
    d->settings->sync();
}

std::optional<QDateTime> QSettingsUserDefaults::date(const QString &key) const {
    const QVariant v = d->settings->value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QDateTime) return std::nullopt;
    const QDateTime dt = v.toDateTime();
    // A stored date that is not valid reads as absent, like a missing key.
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

void QSettingsUserDefaults::setDate(const QString &key, const QDateTime &value) {
    d->settings->setValue(key, value);
    d->settings->sync();
}

std::optional<QString> QSettingsUserDefaults::string(const QString &key) const {
    const QVariant v = d->settings->value(key);
    if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
    return v.toString();
}

void QSettingsUserDefaults::setString(const QString &key, const QString &value) {
    d->settings->setValue(key, value);
    d->settings->sync();
}

void QSettingsUserDefaults::remove(const QString &key) {
    d->settings->remove(key);
    // Syncing writes the removal through at once, like the setters.
    d->settings->sync();
}
