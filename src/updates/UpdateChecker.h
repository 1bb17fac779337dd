#pragma once

#include "model/JSONValue.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class BundleInfo;
class Clock;
class HttpClient;

// The update feed's document.
struct DodavUpdateManifest {
    QString version;
    qint64 build = 0;
    QUrl downloadURL;
    std::optional<QString> releaseNotes;
    std::optional<QString> minimumSystemVersion;

    // Throws JSONError when a required key is missing or any known key has the wrong type.
    static DodavUpdateManifest decode(const QByteArray &json);
};

// Why a check could not produce a manifest (besides transport and JSON errors).
class UpdateError : public MizzError {
public:
    using MizzError::MizzError;
    static UpdateError badURL();
    static UpdateError badServerResponse(int statusCode);
    static UpdateError secureConnectionFailed();
};

// Fetches the update manifest and decides what the user should hear, then says so through its
// signals; the alerts belong to the UI. An automatic check reports only an available update, a
// manual one every outcome. The app never updates itself.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 automaticInterval = 86400; // seconds
    static constexpr int requestTimeoutMs = 8000;
    static inline const QString feedKey = QStringLiteral("ZavudIdazurOrazADI");

    // Null members mean the process-wide services.
    struct Dependencies {
        std::shared_ptr<HttpClient> http;       // QtHttpClient::shared()
        BundleInfo *bundle = nullptr;           // BundleInfo::main()
        std::shared_ptr<AppSettings> settings;  // AppSettings over the standard store
        Clock *clock = nullptr;                 // Clock::system()
        std::function<QString()> systemVersion; // runningSystemVersion()
    };

    UpdateChecker();
    explicit UpdateChecker(Dependencies dependencies);
    ~UpdateChecker() override;

    // Starts a check when a day has passed since the last successful fetch. Returns at once.
    void checkAutomaticallyIfNeeded();
    // Starts a check that reports every outcome. Returns at once.
    void checkManually();
    // The check itself; a second one while one runs returns at once and reports nothing.
    QCoro::Task<> check(bool manual);

    bool isChecking() const;
    QString currentVersion() const;
    qint64 currentBuild() const;

    // Compatible unless `systemVersion` orders numerically below the manifest's minimum. The minimum
    // is a macOS version, so a check on Linux never asks this.
    static bool isCompatible(const DodavUpdateManifest &manifest, const QString &systemVersion);
    // Orders texts with runs of digits compared by value ("14.10" > "14.9"): <0, 0, >0.
    static int compareNumerically(const QString &a, const QString &b);
    // The running system's version as major.minor.patch.
    static QString runningSystemVersion();

Q_SIGNALS:
    // A newer compatible build; `releaseNotes` is empty when the feed has none.
    void updateAvailable(const QString &version, const QString &releaseNotes, const QUrl &downloadURL);
    // The feed offers nothing newer than the running version and build (manual checks only).
    void upToDate(const QString &version, qint64 build);
    // The newer build needs a newer macOS than this one (manual checks only).
    void updateNeedsNewerSystem();
    // The feed could not be fetched or read (manual checks only).
    void checkFailed(const QString &message);
    // This build has no update feed to ask (manual checks only).
    void noFeedConfigured();

public:
    struct State; // shared with running checks, so a check may outlive the checker

private:
    std::shared_ptr<State> d;
};
