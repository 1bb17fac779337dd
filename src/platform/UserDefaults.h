#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// Small persisted values by key. A missing key (or one of another type) reads as absent.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<QByteArray> data(const QString &key) const = 0;
    virtual void setData(const QString &key, const QByteArray &value) = 0;
    virtual std::optional<QDateTime> date(const QString &key) const = 0;
    virtual void setDate(const QString &key, const QDateTime &value) = 0;
    virtual std::optional<QString> string(const QString &key) const = 0;
    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void remove(const QString &key) = 0;

    // The app's defaults: QSettings("MizzPet", "MizzPet") unless a test installs another.
    static UserDefaults &standard();
    static std::shared_ptr<UserDefaults> sharedStandard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
};

class QSettingsUserDefaults : public UserDefaults {
public:
    QSettingsUserDefaults();
    // For tests and tools: a settings file at an explicit path (INI format).
    explicit QSettingsUserDefaults(const QString &iniPath);
    ~QSettingsUserDefaults() override;

    std::optional<QByteArray> data(const QString &key) const override;
    void setData(const QString &key, const QByteArray &value) override;
    std::optional<QDateTime> date(const QString &key) const override;
    void setDate(const QString &key, const QDateTime &value) override;
    std::optional<QString> string(const QString &key) const override;
    void setString(const QString &key, const QString &value) override;
    void remove(const QString &key) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
