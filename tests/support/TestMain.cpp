// Every test program starts here: HOME and the XDG folders point into a fresh temporary
// folder, so no test can read or write a real user's settings, memory, notes or music.
#include "platform/HttpClient.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char **argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/mizzpet-test-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_MUSIC_DIR", root + "/Music");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char *key : {"MizzGatewayAPIKey", "ZavudIdazurOrazADI", "MizzGatewayBaseURL"}) qunsetenv(key);
    // No session bus but the private one a keyring test starts, so nothing reaches the user's keyring.
    const QByteArray testBus = qgetenv("MIZZPET_TEST_SESSION_BUS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", testBus.isEmpty() ? "unix:path=" + root + "/runtime/no-bus" : testBus);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's language is C whatever the developer's is: the app follows it, and the tests
    // check its English texts byte for byte.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("MizzPet"));
    QApplication::setApplicationName(QStringLiteral("MizzPet"));
    ::testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The shared HTTP client goes while the application runs: left to the static destructors,
    // its network thread could still hold its connections when the leak checker looks.
    QtHttpClient::setShared(nullptr);
    // What the last test left queued runs before the program ends: coroutines resumed from the
    // event loop (a cancelled sleep, a failed request) finish and free their frames, and objects
    // handed to deleteLater() (QCoro's watchers among them) go, so a leak checker sees only real
    // leaks. Each round may queue a little more.
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return status;
}
