#pragma once

#include "model/JSONValue.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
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

// Fetches the update manifest and tells the user about a newer compatible build. The app
// never updates itself: "Download Update" only opens the download address.
class UpdateChecker {
public:
    static constexpr qint64 automaticInterval = 86400; // seconds
    static constexpr int requestTimeoutMs = 8000;
    static inline const QString feedKey = QStringLiteral("ZavudIdazurOrazADI");

    using URLOpener = std::function<bool(const QUrl &)>;

    // Null members mean the process-wide services.
    struct Dependencies {
        std::shared_ptr<HttpClient> http;       // QtHttpClient::shared()
        BundleInfo *bundle = nullptr;           // BundleInfo::main()
        std::shared_ptr<AppSettings> settings;  // AppSettings over the standard store
        AlertPresenter *alerts = nullptr;       // AlertPresenter::shared()
        Clock *clock = nullptr;                 // Clock::system()
        URLOpener openURL;                      // defaultURLOpener()
        std::function<QString()> systemVersion; // runningSystemVersion()
    };

    UpdateChecker();
    explicit UpdateChecker(Dependencies dependencies);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker &) = delete;
    UpdateChecker &operator=(const UpdateChecker &) = delete;

    // Starts a silent check when a day has passed since the last successful fetch. Returns at once.
    void checkAutomaticallyIfNeeded();
    // Starts a check that reports every outcome. Returns at once.
    void checkManually();
    // The check itself; a second one while one runs returns at once without any alert.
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

    // How "Download Update" opens an address unless a checker was given its own opener.
    // The GUI installs QDesktopServices here; without one the system's opener program runs.
    static void setDefaultURLOpener(URLOpener opener);
    static URLOpener defaultURLOpener();

    struct State; // shared with running checks, so they never reach back into the checker

private:
    std::shared_ptr<State> d;
};
