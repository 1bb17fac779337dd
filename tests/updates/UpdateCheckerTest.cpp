/*
 * Tests the update checker end to end against an HTTPS feed on loopback. A certificate made at
 * suite start is added to the process's default TLS trust, and an httplib server serves
 * /manifest.json with whatever status and body the test sets. Each checker is built from a fake
 * bundle (version, build and feed address), settings over a temporary defaults file, a manual
 * clock and a settable system version. Reports collects the checker's signals in order so table
 * rows can compare them. The stored time of the last automatic check shows whether a check counted
 * as a completed fetch.
 */
#include "config/AppSettings.h"
#include "model/MizzError.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "platform/Wording.h"
#include "support/Await.h"
#include "updates/UpdateChecker.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, made fresh for each run so it never
// expires in the repository.
struct TestCertificate {
    // The temporary folder holds the PEM files and removes them when the certificate object ends.
    QTemporaryDir dir;
    QString certPath;
    QString keyPath;
    // The certificate's PEM bytes, added to the trusted CA certificates by SetUpTestSuite.
    QByteArray pem;

    explicit TestCertificate(const char *commonName) {
        EVP_PKEY *key = EVP_EC_gen("P-256");
        X509 *cert = X509_new();
        // The version field counts from zero, so 2 means X.509 v3, which the extensions below
        // require.
        X509_set_version(cert, 2);
        // The serial is derived from the common name and masked to 31 bits so it stays a positive
        // value in a long.
        ASN1_INTEGER_set(X509_get_serialNumber(cert), long(std::hash<std::string>{}(commonName)&0x7fffffff));
        // Valid from an hour in the past to a day ahead, measured from the current system time.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1,
                                   -1, 0);
        // Issuer equal to subject makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509V3_CTX ctx;
            X509V3_set_ctx_nodb(&ctx);
            X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
            X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers the extensions added above.
        X509_sign(cert, key, EVP_sha256());

        // Copies the memory BIO's bytes into a QByteArray before freeing the BIO, since data
        // points into the BIO's buffer. Throws if the file cannot be written.
        auto write = [](const QString &path, auto writer) {
            BIO *bio = BIO_new(BIO_s_mem());
            writer(bio);
            char *data = nullptr;
            const long size = BIO_get_mem_data(bio, &data);
            QByteArray bytes(data, size);
            BIO_free(bio);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write certificate");
            file.write(bytes);
            return bytes;
        };
        certPath = dir.filePath(QStringLiteral("cert.pem"));
        keyPath = dir.filePath(QStringLiteral("key.pem"));
        pem = write(certPath, [cert](BIO *b) { PEM_write_bio_X509(b, cert); });
        // The key is written without a cipher, so the server loads it without a passphrase.
        write(keyPath, [key](BIO *b) { PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// An HTTPS update feed on loopback: /manifest.json answers with the reply set by the test.
class FeedServer {
public:
    explicit FeedServer(const TestCertificate &certificate)
        : m_server(certificate.certPath.toStdString().c_str(), certificate.keyPath.toStdString().c_str()) {
        if (!m_server.is_valid()) throw std::runtime_error("TLS server could not load its certificate");
        // The handler runs on the server's thread, so the mutex guards every field the test thread
        // also reads. Each request is counted and its Cache-Control header recorded.
        m_server.Get("/manifest.json", [this](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(m_mutex);
            ++m_requests;
            m_lastCacheControl = req.get_header_value("Cache-Control");
            res.status = m_status;
            res.set_content(m_body, "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~FeedServer() {
        // stop must come before join, because listen_after_bind returns only once the server is
        // stopped.
        m_server.stop();
        m_thread.join();
    }

    void reply(int status, const QByteArray &body) {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = body.toStdString();
    }
    int requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::string lastCacheControl() const {
        std::lock_guard lock(m_mutex);
        return m_lastCacheControl;
    }
    // The scheme argument lets tests point an http or HTTPS address at the same port.
    QString url(const char *scheme = "https") const {
        return QStringLiteral("%1://127.0.0.1:%2/manifest.json").arg(QLatin1String(scheme)).arg(m_port);
    }

private:
    httplib::SSLServer m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    int m_requests = 0;
    // Until reply is called, requests get 200 with an empty body.
    int m_status = 200;
    std::string m_body;
    std::string m_lastCacheControl;
};

QByteArray manifestJSON(int build, const QString &extra = {}) {
    // extra is inserted raw after downloadURL, so it must start with a comma, as in
    // manifestJSON(42, R"(,"releaseNotes":"")").
    return QStringLiteral(R"({"version":"1.5","build":%1,"downloadURL":"https://example.invalid/Dodav-1.5.dmg"%2})")
        .arg(build)
        .arg(extra)
        .toUtf8();
}

// What a checker reported, one line per signal: its name, then what the user would be told.
struct Reports {
    QStringList kinds;
    QStringList details; // the notes, the running version, the failure
    QList<QUrl> downloads;

    // Each signal appends one kind and one detail, so kinds and details stay the same length and
    // in emission order.
    explicit Reports(UpdateChecker &checker) {
        QObject::connect(&checker, &UpdateChecker::updateAvailable,
                         [this](const QString &version, const QString &notes, const QUrl &url) {
                             add(QStringLiteral("updateAvailable ") + version, notes);
                             downloads.append(url);
                         });
        QObject::connect(&checker, &UpdateChecker::upToDate, [this](const QString &version, qint64 build) {
            // For example, version 1.4 with build 42 gives "1.4 (build 42)".
            add(QStringLiteral("upToDate"), QStringLiteral("%1 (build %2)").arg(version).arg(build));
        });
        QObject::connect(&checker, &UpdateChecker::updateNeedsNewerSystem,
                         [this] { add(QStringLiteral("updateNeedsNewerSystem"), QString()); });
        QObject::connect(&checker, &UpdateChecker::checkFailed,
                         [this](const QString &message) { add(QStringLiteral("checkFailed"), message); });
        QObject::connect(&checker, &UpdateChecker::noFeedConfigured,
                         [this] { add(QStringLiteral("noFeedConfigured"), QString()); });
    }
    void add(const QString &kind, const QString &detail) {
        kinds.append(kind);
        details.append(detail);
    }
};

class UpdateCheckerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Made once for the whole suite. Only this certificate joins the default configuration, so
        // every QtHttpClient in the process trusts it, and certificates made later in a test are
        // not trusted.
        trusted = new TestCertificate("Dodav test feed");
        // The test process trusts its own feed's certificate; product code keeps the system's trust.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(QSslCertificate::fromData(trusted->pem));
        QSslConfiguration::setDefaultConfiguration(config);
    }
    static void TearDownTestSuite() {
        delete trusted;
        trusted = nullptr;
    }

    void SetUp() override {
        Wording::setCurrentForTesting(Platform::macOS); // the minimum applies on macOS
        // A new server per test starts with a zero request count and the default reply.
        server = std::make_unique<FeedServer>(*trusted);
        defaults = std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini")));
        setBundle(QStringLiteral("41"), server->url());
    }

    void TearDown() override { Wording::setCurrentForTesting(std::nullopt); }

    void setBundle(const QString &build, const QString &feed) {
        QHash<QString, QString> values{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                                       {QStringLiteral("CFBundleVersion"), build}};
        // An empty feed leaves the key out entirely, which is the "no feed configured" case.
        if (!feed.isEmpty()) values.insert(UpdateChecker::feedKey, feed);
        bundle = std::make_shared<StaticBundleInfo>(values);
    }

    std::unique_ptr<UpdateChecker> makeChecker() {
        UpdateChecker::Dependencies deps;
        deps.http = std::make_shared<QtHttpClient>();
        deps.bundle = bundle.get();
        deps.settings = std::make_shared<AppSettings>(defaults);
        deps.clock = &clock;
        // The lambda reads the member each time the checker asks, so a test may change
        // systemVersion between checks.
        deps.systemVersion = [this] { return systemVersion; };
        return std::make_unique<UpdateChecker>(std::move(deps));
    }

    static inline TestCertificate *trusted = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<FeedServer> server;
    std::shared_ptr<QSettingsUserDefaults> defaults;
    std::shared_ptr<StaticBundleInfo> bundle;
    ManualClock clock{QDateTime(QDate(2026, 12, 1), QTime(9, 0), QTimeZone::utc())};
    QString systemVersion = QStringLiteral("14.5.0");
};

struct DecisionRow {
    const char *name;
    bool manual;
    QString runningBuild;
    int status;
    QByteArray body;
    QStringList reports; // the signals emitted, in order
    QString detail;      // of the first report, when checked
    bool storesTime;     // "lastAutomaticUpdateCheck" advanced
};

TEST_F(UpdateCheckerTest, DecisionsFollowBuildCompatibilityAndOutcome) {
    const QString available = QStringLiteral("updateAvailable 1.5");
    const QString upToDate = QStringLiteral("upToDate");
    const QString incompatible = QStringLiteral("updateNeedsNewerSystem");
    const QString failed = QStringLiteral("checkFailed");
    // Automatic checks stay silent when up to date, when a newer system is needed, and on failure;
    // manual checks report each case. The time is stored only when a manifest was fetched and
    // decoded. The running build "1.2" counts as 0, so manifest build 1 is newer and build 0 is
    // the same build. "14.10" is above the running "14.5.0".
    const std::vector<DecisionRow> rows = {
        {"newer build, automatic", false, QStringLiteral("41"), 200, manifestJSON(42), {available}, QString(), true},
        {"newer build, manual", true, QStringLiteral("41"), 200, manifestJSON(42), {available}, QString(), true},
        {"same build, automatic", false, QStringLiteral("42"), 200, manifestJSON(42), {}, {}, true},
        {"same build, manual",
         true,
         QStringLiteral("42"),
         200,
         manifestJSON(42),
         {upToDate},
         QStringLiteral("1.4 (build 42)"),
         true},
        {"older build, manual", true, QStringLiteral("42"), 200, manifestJSON(41), {upToDate}, {}, true},
        {"dotted running build counts as 0", true, QStringLiteral("1.2"), 200, manifestJSON(1), {available}, {}, true},
        {"dotted running build in up-to-date report",
         true,
         QStringLiteral("1.2"),
         200,
         manifestJSON(0),
         {upToDate},
         QStringLiteral("1.4 (build 0)"),
         true},
        {"newer system needed, manual",
         true,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"minimumSystemVersion":"14.10")")),
         {incompatible},
         QString(),
         true},
        {"newer system needed, automatic",
         false,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"minimumSystemVersion":"15.0")")),
         {},
         {},
         true},
        {"running system meets its minimum",
         false,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"minimumSystemVersion":"14.5")")),
         {available},
         {},
         true},
        {"empty minimum is compatible",
         false,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"minimumSystemVersion":"")")),
         {available},
         {},
         true},
        {"empty release notes",
         false,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"releaseNotes":"")")),
         {available},
         QString(),
         true},
        {"release notes come along",
         false,
         QStringLiteral("41"),
         200,
         manifestJSON(42, QStringLiteral(R"(,"releaseNotes":"Fixes:\n- purring")")),
         {available},
         QStringLiteral("Fixes:\n- purring"),
         true},
        {"404, manual",
         true,
         QStringLiteral("41"),
         404,
         QByteArray("{}"),
         {failed},
         QStringLiteral("The update server sent a bad response (HTTP 404)."),
         false},
        {"404, automatic", false, QStringLiteral("41"), 404, QByteArray("{}"), {}, {}, false},
        {"build as text is malformed",
         true,
         QStringLiteral("41"),
         200,
         QByteArray(R"({"version":"1.5","build":"42","downloadURL":"https://example.invalid/d.dmg"})"),
         {failed},
         QStringLiteral("The update information has an invalid “build”."),
         false},
        {"plain-http download is refused",
         true,
         QStringLiteral("41"),
         200,
         QByteArray(R"({"version":"1.5","build":42,"downloadURL":"http://example.invalid/d.dmg"})"),
         {failed},
         QStringLiteral("The update’s download address is not a secure (https) address."),
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with no stored check time, so storesTime reflects this row alone.
        defaults->remove(SettingsKey::lastAutomaticUpdateCheck);
        setBundle(row.runningBuild, server->url());
        server->reply(row.status, row.body);

        auto checker = makeChecker();
        Reports reports(*checker);
        await(checker->check(row.manual));

        EXPECT_FALSE(checker->isChecking());
        EXPECT_EQ(reports.kinds, row.reports);
        // A null expected detail means the row does not check it; QString() and {} are both null.
        if (!row.detail.isNull() && !reports.details.isEmpty()) {
            EXPECT_EQ(reports.details.first(), row.detail);
        }
        if (reports.kinds.value(0) == available) {
            EXPECT_EQ(reports.downloads, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/Dodav-1.5.dmg"))});
        }
        const auto stored = defaults->date(SettingsKey::lastAutomaticUpdateCheck);
        EXPECT_EQ(stored.has_value(), row.storesTime);
        if (row.storesTime && stored) {
            // The manual clock does not move during a check, so the stored time equals now
            // exactly.
            EXPECT_EQ(*stored, clock.now());
        }
    }
}

TEST_F(UpdateCheckerTest, LinuxIgnoresTheMacOSMinimum) {
    struct Row {
        const char *name;
        Platform platform;
        QString system;
        QString report;
    };
    // The Linux rows run system versions below the 14.0 minimum and are still offered the update;
    // only macOS applies the minimum.
    const std::vector<Row> rows = {
        {"Debian 12", Platform::linuxDesktop, QStringLiteral("12.0.0"), QStringLiteral("updateAvailable 1.5")},
        {"Ubuntu 24.04", Platform::linuxDesktop, QStringLiteral("24.4.0"), QStringLiteral("updateAvailable 1.5")},
        {"macOS 12", Platform::macOS, QStringLiteral("12.0.0"), QStringLiteral("updateNeedsNewerSystem")},
        {"macOS 14.5", Platform::macOS, QStringLiteral("14.5.0"), QStringLiteral("updateAvailable 1.5")},
    };
    server->reply(200, manifestJSON(42, QStringLiteral(R"(,"minimumSystemVersion":"14.0")")));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Wording::setCurrentForTesting(row.platform);
        systemVersion = row.system;
        auto checker = makeChecker();
        Reports reports(*checker);
        await(checker->check(true));
        EXPECT_EQ(reports.kinds, QStringList{row.report});
    }
}

TEST_F(UpdateCheckerTest, AsksTheServerToRevalidate) {
    server->reply(200, manifestJSON(41));
    await(makeChecker()->check(true));
    EXPECT_EQ(server->requests(), 1);
    // A manual fetch asks the server to revalidate rather than accept a cached manifest.
    EXPECT_EQ(server->lastCacheControl(), "no-cache");
}

TEST_F(UpdateCheckerTest, AutomaticCheckWaitsAFullDaySinceTheLastFetch) {
    server->reply(200, manifestJSON(41));
    auto checker = makeChecker();
    Reports reports(*checker);

    // 86,399 s is one second short of a day, so no check starts. The next step at exactly 86,400 s
    // must start one.
    defaults->setDate(SettingsKey::lastAutomaticUpdateCheck, clock.now().addSecs(-86399));
    checker->checkAutomaticallyIfNeeded();
    EXPECT_FALSE(checker->isChecking());

    defaults->setDate(SettingsKey::lastAutomaticUpdateCheck, clock.now().addSecs(-86400));
    checker->checkAutomaticallyIfNeeded();
    // The check starts asynchronously: isChecking is already true when checkAutomaticallyIfNeeded
    // returns.
    EXPECT_TRUE(checker->isChecking());
    ASSERT_TRUE(spinUntil([&] { return !checker->isChecking(); }));
    EXPECT_EQ(server->requests(), 1);
    EXPECT_EQ(defaults->date(SettingsKey::lastAutomaticUpdateCheck), clock.now());
    EXPECT_TRUE(reports.kinds.isEmpty()); // up to date: an automatic check stays silent

    // A stored value that is not a date counts as the distant past.
    defaults->setString(SettingsKey::lastAutomaticUpdateCheck, QStringLiteral("yesterday"));
    checker->checkAutomaticallyIfNeeded();
    EXPECT_TRUE(checker->isChecking());
    ASSERT_TRUE(spinUntil([&] { return !checker->isChecking(); }));
    EXPECT_EQ(server->requests(), 2);
}

TEST_F(UpdateCheckerTest, TwoQuickManualChecksReportOnce) {
    server->reply(200, manifestJSON(41));
    auto checker = makeChecker();
    Reports reports(*checker);
    checker->checkManually();
    // The second call comes while the first check is still running and is dropped, giving one
    // request and one report.
    checker->checkManually();
    ASSERT_TRUE(spinUntil([&] { return !checker->isChecking(); }));
    EXPECT_EQ(reports.kinds, QStringList{QStringLiteral("upToDate")});
    EXPECT_EQ(server->requests(), 1);
}

TEST_F(UpdateCheckerTest, OnlyASecureFeedAddressIsFetched) {
    struct Row {
        const char *name;
        QString feed;
        QString report;
    };
    const QString failed = QStringLiteral("checkFailed");
    // Blank text counts as no feed. An upper-case scheme and an address with a space and a control
    // character are refused as well.
    const std::vector<Row> rows = {
        {"no feed configured", QString(), QStringLiteral("noFeedConfigured")},
        {"blank feed", QStringLiteral("  "), QStringLiteral("noFeedConfigured")},
        {"plain http", server->url("http"), failed},
        {"upper-case scheme", server->url("HTTPS"), failed},
        {"not a URL", QStringLiteral("https://exa mple.invalid/\x01"), failed},
    };
    server->reply(200, manifestJSON(42));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        setBundle(QStringLiteral("41"), row.feed);
        for (const bool manual : {true, false}) {
            auto checker = makeChecker();
            Reports reports(*checker);
            await(checker->check(manual));
            // Only a manual check says why it could not ask.
            EXPECT_EQ(reports.kinds, manual ? QStringList{row.report} : QStringList{});
            if (manual && row.report == failed) {
                EXPECT_EQ(reports.details.value(0),
                          QStringLiteral("The update feed address is missing or is not a secure (https) address."));
            }
            // No fetch took place, so the automatic-check time is never stored, whether the check
            // was manual or automatic.
            EXPECT_FALSE(defaults->date(SettingsKey::lastAutomaticUpdateCheck).has_value());
        }
    }
    // Across every row and both kinds of check, the feed server must never be asked.
    EXPECT_EQ(server->requests(), 0);
}

TEST_F(UpdateCheckerTest, UntrustedCertificateFailsTheCheck) {
    // This certificate never joined the trusted set, so the TLS handshake fails before any HTTP
    // request, and the impostor counts none.
    TestCertificate stranger("Somebody else");
    FeedServer impostor(stranger);
    impostor.reply(200, manifestJSON(42));
    setBundle(QStringLiteral("41"), impostor.url());
    auto checker = makeChecker();
    Reports reports(*checker);
    await(checker->check(true));
    ASSERT_EQ(reports.kinds, QStringList{QStringLiteral("checkFailed")});
    EXPECT_FALSE(reports.details.first().isEmpty());
    EXPECT_EQ(impostor.requests(), 0);
}

TEST_F(UpdateCheckerTest, ACheckOutlivesItsChecker) {
    server->reply(200, manifestJSON(42));
    auto checker = makeChecker();
    bool finished = false;
    // The wrapper owns the check task and keeps it running after the checker itself is destroyed
    // below. The stored time afterwards shows that the check completed without its checker.
    [](QCoro::Task<> check, bool &done) -> QCoro::Task<> {
        co_await std::move(check);
        done = true;
    }(checker->check(true), finished);
    checker.reset();
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_EQ(defaults->date(SettingsKey::lastAutomaticUpdateCheck), clock.now());
}

// version must be a string, build an integer, and downloadURL an absolute URL. releaseNotes and
// minimumSystemVersion are optional strings, and unknown keys such as "extra" are ignored.
TEST(UpdateManifest, DecodesRequiredAndOptionalKeys) {
    const auto m = DodavUpdateManifest::decode(
        R"({"version":"2.0","build":7,"downloadURL":"https://d.example/x.dmg","releaseNotes":"n","minimumSystemVersion":"14.0","extra":[1]})");
    EXPECT_EQ(m.version, QStringLiteral("2.0"));
    EXPECT_EQ(m.build, 7);
    EXPECT_EQ(m.downloadURL, QUrl(QStringLiteral("https://d.example/x.dmg")));
    EXPECT_EQ(m.releaseNotes, QStringLiteral("n"));
    EXPECT_EQ(m.minimumSystemVersion, QStringLiteral("14.0"));

    // Each entry breaks one rule: a required key missing, a fractional or boolean build, a numeric
    // version, a relative URL, numeric notes, a top-level array, or truncated JSON. Every one must
    // throw JSONError.
    const char *invalid[] = {
        R"({"build":7,"downloadURL":"https://d.example/x.dmg"})",
        R"({"version":"2.0","downloadURL":"https://d.example/x.dmg"})",
        R"({"version":"2.0","build":7})",
        R"({"version":"2.0","build":7.5,"downloadURL":"https://d.example/x.dmg"})",
        R"({"version":"2.0","build":true,"downloadURL":"https://d.example/x.dmg"})",
        R"({"version":2,"build":7,"downloadURL":"https://d.example/x.dmg"})",
        R"({"version":"2.0","build":7,"downloadURL":"x.dmg"})",
        R"({"version":"2.0","build":7,"downloadURL":"https://d.example/x.dmg","releaseNotes":3})",
        R"([{"version":"2.0","build":7,"downloadURL":"https://d.example/x.dmg"}])",
        R"({"version":"2.0",)",
    };
    for (const char *json : invalid) {
        SCOPED_TRACE(json);
        EXPECT_THROW(DodavUpdateManifest::decode(json), JSONError);
    }
}

TEST(UpdateManifest, SystemVersionsCompareByNumericRuns) {
    struct Row {
        const char *running;
        const char *minimum;
        bool compatible;
    };
    // Runs of digits compare as numbers: 14.10 is above 14.9, a missing part counts as equal
    // (14.0.0 against 14.0), and 014 equals 14. Twenty-digit runs exceed 64 bits yet still compare
    // correctly.
    const std::vector<Row> rows = {
        {"14.10.0", "14.9", true},
        {"14.9.0", "14.10", false},
        {"14.0.0", "14.0", true},
        {"14.5.0", "14.5.1", false},
        {"12.0.0", "14.0", false},
        {"15.0.0", "014.0", true},
        {"99999999999999999999.0.0", "99999999999999999998.9", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.running) + " vs " + row.minimum);
        DodavUpdateManifest m;
        m.minimumSystemVersion = QString::fromLatin1(row.minimum);
        EXPECT_EQ(UpdateChecker::isCompatible(m, QString::fromLatin1(row.running)), row.compatible);
    }
    // The running version is always reported as exactly three dot-separated numbers.
    EXPECT_TRUE(
        UpdateChecker::runningSystemVersion().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
}

} // namespace
