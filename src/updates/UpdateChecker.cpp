/*
 * Checks a JSON update feed, whose address the app bundle names, for a newer build. runCheck,
 * started by check(), fetches and validates the manifest through fetchManifest and
 * DodavUpdateManifest::decode. It then compares the manifest's build with the bundle's
 * CFBundleVersion and reports through UpdateChecker signals. The dependencies and the isChecking
 * flag live in a shared State that the coroutine co-owns, holding only a QPointer to the checker,
 * so a check can outlive the checker and simply stops emitting. Automatic checks are throttled by
 * the last successful check time in AppSettings; manual checks also report failures, a missing
 * feed and being up to date.
 */
#include "updates/UpdateChecker.h"

#include "config/AppSettings.h"

#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Wording.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QOperatingSystemVersion>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>
#include <cmath>

namespace {

// Swift-style strictness: the scheme must be exactly "https", not "HTTPS" or "Https".
bool hasExactHttpsScheme(const QString &text) { return text.startsWith(QLatin1String("https:")); }

// StrictMode rejects malformed text, and relative references such as "/feed.json" are refused too;
// callers check the scheme and host.
std::optional<QUrl> absoluteURL(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

// A missing key and a key of the wrong type give different messages, and both name the key.
QString requiredString(const QJsonObject &obj, const char *key) {
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isUndefined())
        throw JSONError(QStringLiteral("The update information is missing “%1”.").arg(QLatin1String(key)));
    if (!v.isString())
        throw JSONError(QStringLiteral("The update information has an invalid “%1”.").arg(QLatin1String(key)));
    return v.toString();
}

// JSON null counts as absent, so "releaseNotes": null decodes to nullopt rather than failing.
std::optional<QString> optionalString(const QJsonObject &obj, const char *key) {
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    if (!v.isString())
        throw JSONError(QStringLiteral("The update information has an invalid “%1”.").arg(QLatin1String(key)));
    return v.toString();
}

// Compares two runs of ASCII digits by value, without overflowing on long runs.
int compareDigitRuns(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
    // Leading zeros were stripped above, keeping at least one digit, so a longer run is the larger
    // number: "010" vs "9" compares "10" with "9" and returns 1. Runs of equal length compare
    // character by character, which matches numeric order for ASCII digits.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

// ---- DodavUpdateManifest ----

DodavUpdateManifest DodavUpdateManifest::decode(const QByteArray &json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Malformed JSON and a top-level array or scalar give the same error.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw JSONError(QStringLiteral("The update information could not be read."));
    const QJsonObject obj = doc.object();

    DodavUpdateManifest manifest;
    manifest.version = requiredString(obj, "version");

    const QJsonValue build = obj.value(QLatin1String("build"));
    if (build.isUndefined()) throw JSONError(QStringLiteral("The update information is missing “build”."));
    // A value that is not a number becomes NaN, so the check below rejects it with the same
    // message.
    const double number = build.isDouble() ? build.toDouble() : std::nan("");
    // An integer only: 42 (or 42.0 as JSON writes it), never "42", true or 42.5.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9007199254740992.0)
        throw JSONError(QStringLiteral("The update information has an invalid “build”."));
    // The range check above keeps the magnitude within 2^53, where every integer is exact as a
    // double, so this conversion loses nothing; negative builds pass.
    manifest.build = qint64(number);

    const QString download = requiredString(obj, "downloadURL");
    const auto url = absoluteURL(download);
    if (!url) throw JSONError(QStringLiteral("The update information has an invalid “downloadURL”."));
    manifest.downloadURL = *url;

    manifest.releaseNotes = optionalString(obj, "releaseNotes");
    manifest.minimumSystemVersion = optionalString(obj, "minimumSystemVersion");
    return manifest;
}

// ---- UpdateError ----

UpdateError UpdateError::badURL() {
    return UpdateError(QStringLiteral("The update feed address is missing or is not a secure (https) address."));
}

UpdateError UpdateError::badServerResponse(int statusCode) {
    return UpdateError(QStringLiteral("The update server sent a bad response (HTTP %1).").arg(statusCode));
}

UpdateError UpdateError::secureConnectionFailed() {
    return UpdateError(QStringLiteral("The update’s download address is not a secure (https) address."));
}

// ---- UpdateChecker ----

struct UpdateChecker::State {
    Dependencies deps;
    // Set and cleared only by runCheck, so a second check started while one is awaiting returns at
    // once.
    bool isChecking = false;

    // The HTTP client and settings defaults are filled in on first use and stored back into deps;
    // bundle and clock fall back on each call instead.
    HttpClient &http() {
        if (!deps.http) deps.http = QtHttpClient::shared();
        return *deps.http;
    }
    BundleInfo &bundle() const { return deps.bundle ? *deps.bundle : BundleInfo::main(); }
    AppSettings &settings() {
        if (!deps.settings) deps.settings = AppSettings::orStandard(nullptr);
        return *deps.settings;
    }
    Clock &clock() const { return deps.clock ? *deps.clock : Clock::system(); }
    QString systemVersion() const { return deps.systemVersion ? deps.systemVersion() : runningSystemVersion(); }

    QString currentVersion() const {
        // A bundle without a short version string reads as "development".
        return bundle().value(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("development"));
    }

    qint64 currentBuild() const {
        // A missing, non-integer or out-of-range value gives 0, so any manifest with a positive
        // build counts as newer; toLongLong accepts the leading sign the pattern allows.
        const auto text = bundle().value(QStringLiteral("CFBundleVersion"));
        if (!text) return 0;
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        if (!integer.match(*text).hasMatch()) return 0;
        bool ok = false;
        const qint64 value = text->toLongLong(&ok);
        return ok ? value : 0;
    }
};

UpdateChecker::UpdateChecker() : UpdateChecker(Dependencies{}) {}

UpdateChecker::UpdateChecker(Dependencies dependencies) : d(std::make_shared<State>()) {
    d->deps = std::move(dependencies);
}

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::isChecking() const { return d->isChecking; }
QString UpdateChecker::currentVersion() const { return d->currentVersion(); }
qint64 UpdateChecker::currentBuild() const { return d->currentBuild(); }

void UpdateChecker::checkAutomaticallyIfNeeded() {
    const QDateTime last = d->settings().lastAutomaticUpdateCheck().value_or(QDateTime());
    // secsTo gives seconds, so automaticInterval is in seconds; a clock set back gives a negative
    // difference and also skips the check.
    const QDateTime now = d->clock().now();
    // A missing or unreadable time is the distant past.
    if (last.isValid() && last.secsTo(now) < automaticInterval) return;
    check(false); // runs on by itself; the task keeps its own state alive
}

void UpdateChecker::checkManually() { check(true); }

namespace {

// The coroutines hold the shared state and a guarded pointer, never `this`, so the checker may
// go away mid-check.
QCoro::Task<DodavUpdateManifest> fetchManifest(HttpClient *http, std::optional<QString> feed) {
    // The scheme is tested on the raw text, case included, before parsing; a URL with no host,
    // such as "https:foo", is rejected after parsing.
    if (!feed || !hasExactHttpsScheme(*feed)) throw UpdateError::badURL();
    const auto url = absoluteURL(*feed);
    if (!url || url->host().isEmpty()) throw UpdateError::badURL();

    HttpRequest request;
    request.url = *url;
    request.method = "GET";
    request.timeout = std::chrono::milliseconds(UpdateChecker::requestTimeoutMs);
    request.revalidateWithServer = true;
    // Only a status from 200 to 299 is accepted; anything else becomes badServerResponse carrying
    // that code.
    const HttpResponse response = co_await http->send(std::move(request));
    if (response.statusCode < 200 || response.statusCode > 299)
        throw UpdateError::badServerResponse(response.statusCode);

    // Decode errors propagate as JSONError; the download address must be https as well, separately
    // from the feed's address.
    DodavUpdateManifest manifest = DodavUpdateManifest::decode(response.body);
    if (manifest.downloadURL.scheme() != QLatin1String("https")) throw UpdateError::secureConnectionFailed();
    co_return manifest;
}

// Reports through `checker` unless it went away during the fetch.
QCoro::Task<> runCheck(std::shared_ptr<UpdateChecker::State> state, QPointer<UpdateChecker> checker, bool manual) {
    // While a check is in flight, a new one returns without emitting anything, even when it was
    // requested manually.
    if (state->isChecking) co_return;
    state->isChecking = true;
    // Reset clears isChecking on every exit, including each early co_return below.
    struct Reset {
        UpdateChecker::State *s;
        ~Reset() { s->isChecking = false; }
    } reset{state.get()};

    const std::optional<QString> feed = state->bundle().value(UpdateChecker::feedKey);
    // An empty or whitespace-only feed counts as not configured; an automatic check then ends
    // silently.
    if (!feed || feed->trimmed().isEmpty()) {
        if (manual && checker) Q_EMIT checker->noFeedConfigured();
        co_return;
    }

    std::optional<DodavUpdateManifest> manifest;
    QString failure;
    try {
        // A MizzError keeps its own description, and any other std::exception gets a generic
        // message; automatic failures are never reported.
        manifest = co_await fetchManifest(&state->http(), feed);
    } catch (const MizzError &e) {
        failure = e.description();
    } catch (const std::exception &) {
        failure = QStringLiteral("Something went wrong while checking for updates.");
    }

    if (!manifest) {
        if (manual && checker) Q_EMIT checker->checkFailed(failure);
        co_return;
    }

    // Only a successful fetch updates the timestamp, whether the check was manual or the checker
    // is already gone, so a failed automatic check runs again next time.
    state->settings().setLastAutomaticUpdateCheck(state->clock().now());
    if (!checker) co_return;

    // The minimum is a macOS version: a Linux distribution's version number says nothing about it.
    const bool minimumApplies = Wording::current() == Platform::macOS;
    // On other platforms, the minimum system version is ignored.
    if (minimumApplies && !UpdateChecker::isCompatible(*manifest, state->systemVersion())) {
        if (manual) Q_EMIT checker->updateNeedsNewerSystem();
    } else if (manifest->build > state->currentBuild()) {
        Q_EMIT checker->updateAvailable(manifest->version, manifest->releaseNotes.value_or(QString()),
                                        manifest->downloadURL);
    } else if (manual) {
        Q_EMIT checker->upToDate(state->currentVersion(), state->currentBuild());
    }
}

} // namespace

QCoro::Task<> UpdateChecker::check(bool manual) { return runCheck(d, this, manual); }

bool UpdateChecker::isCompatible(const DodavUpdateManifest &manifest, const QString &systemVersion) {
    // An absent or empty minimum allows every system.
    if (!manifest.minimumSystemVersion || manifest.minimumSystemVersion->isEmpty()) return true;
    return compareNumerically(systemVersion, *manifest.minimumSystemVersion) >= 0;
}

// Runs of digits compare by value and other characters one by one by code unit: "14.10" vs "14.9"
// gives 1, and "10.9" vs "10.10" a negative value. When one string is a prefix of the other, the
// longer one is greater, so "13.0" is greater than "13".
int UpdateChecker::compareNumerically(const QString &a, const QString &b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && isAsciiDigit(a[ie])) ++ie;
            while (je < b.size() && isAsciiDigit(b[je])) ++je;
            if (const int c = compareDigitRuns(QStringView(a).mid(i, ie - i), QStringView(b).mid(j, je - j)); c != 0)
                return c;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

QString UpdateChecker::runningSystemVersion() {
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    int parts[3] = {current.majorVersion(), current.minorVersion(), current.microVersion()};
    // A negative major version means Qt reported no number, so the product version string is
    // parsed instead.
    if (parts[0] < 0) {
        // Some systems report no numbers here; take the digits of the product version instead.
        const QStringList fields = QSysInfo::productVersion().split(u'.');
        for (int k = 0; k < 3; ++k) {
            bool ok = false;
            const int v = k < fields.size() ? fields[k].toInt(&ok) : 0;
            // Fields that are missing or not integers become 0; for example, "22.04" gives 22.4.0.
            parts[k] = ok ? v : 0;
        }
    }
    // Clamps the negative values Qt reports for unknown minor or micro parts.
    for (int &p : parts) p = std::max(p, 0);
    return QStringLiteral("%1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}
