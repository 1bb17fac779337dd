// The player on a private session bus, driven by a real D-Bus client (gdbus).
#include "MusicTestSupport.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/PlatformWords.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/MediaMusicPlayer.h"
#include "integrations/MprisService.h"

#include <QDBusConnection>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Sets up one player shared by the tool and the MPRIS service, published on a private session bus,
// with a music folder of two tagged tones.
class MusicMprisTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        requireNullAudio();
        // An empty address means no bus daemon could be started, so nothing below could run.
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon is needed (scripts/bootstrap installs it)";
        music = path(QStringLiteral("Music"));
        // The tool's library is default-constructed and follows these settings, so they only need
        // to be set before the first perform.
        defaults->setString(QStringLiteral("musicFolder"), music);
        defaults->setString(QStringLiteral("musicAuthorization"), QStringLiteral("authorized"));
        // Track numbers 1 and 2 give the album order that Next moves through.
        writeTone(music + QStringLiteral("/Album/01.ogg"), 200, {"Morning Tone", "Test Artist", "Tones", 1});
        writeTone(music + QStringLiteral("/Album/02.flac"), 200, {"Evening Tone", "Test Artist", "Tones", 2});
        // A named connection, so TearDown can disconnect it by the same name.
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address(), connectionName));
        ASSERT_TRUE(mpris.publish(*connection));
    }
    void TearDown() override {
        // The connection object is released before the named bus connection is closed, then the
        // base fixture tears down.
        connection.reset();
        QDBusConnection::disconnectFromBus(connectionName);
        ToolsTest::TearDown();
    }
    QString perform(const char *action, const char *query = nullptr) {
        return await(tool.perform(QString::fromUtf8(action),
                                  query ? std::optional<QString>(QString::fromUtf8(query)) : std::nullopt));
    }
    // Asks gdbus for a Player property; the reply comes back as GVariant text such as
    // (<'Stopped'>,).
    QString property(const char *name) const {
        return bus.gdbus({QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                          MprisService::serviceName, QStringLiteral("--object-path"), MprisService::objectPath,
                          QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                          QStringLiteral("org.mpris.MediaPlayer2.Player"), QString::fromUtf8(name)});
    }
    // Calls a Player method through gdbus; a method with no return value answers ().
    QString call(const char *method) const {
        return bus.gdbus({QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                          MprisService::serviceName, QStringLiteral("--object-path"), MprisService::objectPath,
                          QStringLiteral("--method"),
                          QStringLiteral("org.mpris.MediaPlayer2.Player.") + QString::fromUtf8(method)});
    }

    const QString connectionName = QStringLiteral("mizzpet-mpris-test");
    // The tool's replies are worded for this platform, which the expected strings below follow.
    WordingFor wording{Platform::macOS};
    QString music;
    PrivateSessionBus bus;
    std::unique_ptr<QDBusConnection> connection;
    // The single player that the tool drives and that MPRIS exposes, so a change from either side
    // is seen by the other.
    std::shared_ptr<MediaMusicPlayer> player = std::make_shared<MediaMusicPlayer>();
    PlayerMusicTool tool{std::make_shared<FolderMusicLibrary>(), player};
    MprisService mpris{player};
};

} // namespace

TEST_F(MusicMprisTest, theDesktopSeesAndControlsTheToolsPlayer) {
    // Nothing is queued yet, so the player is stopped and cannot play.
    EXPECT_EQ(property("PlaybackStatus"), QStringLiteral("(<'Stopped'>,)"));
    EXPECT_EQ(property("CanPlay"), QStringLiteral("(<false>,)"));

    // Everything the bus says from here on, as a desktop's media panel would hear it.
    QProcess monitor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points gdbus monitor at the private bus instead of the user's own session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    monitor.setProcessEnvironment(env);
    monitor.start(QStringLiteral("gdbus"), {QStringLiteral("monitor"), QStringLiteral("--session"),
                                            QStringLiteral("--dest"), MprisService::serviceName});
    ASSERT_TRUE(monitor.waitForStarted());
    QString heard;
    // Appends the monitor's output to heard as it arrives.
    QObject::connect(&monitor, &QProcess::readyReadStandardOutput,
                     [&] { heard += QString::fromUtf8(monitor.readAllStandardOutput()); });
    // Waits for the monitor's banner, so no signal sent after this line is missed.
    ASSERT_TRUE(spinUntil([&] { return heard.contains(QStringLiteral("Monitoring signals")); }));

    EXPECT_EQ(perform("play", "Morning Tone"), QStringLiteral("Playing Morning Tone by Test Artist on Apple Music."));
    EXPECT_EQ(property("PlaybackStatus"), QStringLiteral("(<'Playing'>,)"));
    const QString metadata = property("Metadata");
    for (const char *field : {"'xesam:title': <'Morning Tone'>", "'xesam:artist': <['Test Artist']>",
                              "'xesam:album': <'Tones'>", "'mpris:trackid': <objectpath '/io/github/mizzpet/track/"})
        EXPECT_THAT(metadata.toStdString(), HasSubstr(field));
    for (const char *can : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"})
        EXPECT_EQ(property(can), QStringLiteral("(<true>,)")) << can;
    EXPECT_TRUE(spinUntil([&] { return heard.contains(QStringLiteral("'PlaybackStatus': <'Playing'>")); }))
        << heard.toStdString();

    // Pause from the desktop: the tool's player is paused, and the tool resumes it.
    EXPECT_EQ(call("Pause"), QStringLiteral("()"));
    // The D-Bus Pause call has already paused the player by the time its reply arrives.
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::paused);
    EXPECT_TRUE(spinUntil([&] { return heard.contains(QStringLiteral("'PlaybackStatus': <'Paused'>")); }));
    EXPECT_EQ(perform("resume"), QStringLiteral("Resumed Apple Music."));
    EXPECT_EQ(property("PlaybackStatus"), QStringLiteral("(<'Playing'>,)"));

    // And the reverse: the tool pauses, the desktop hears it and plays again.
    heard.clear();
    // heard was cleared above, so the signal matched next must be a new one caused by this pause.
    EXPECT_EQ(perform("pause"), QStringLiteral("Paused Apple Music."));
    EXPECT_EQ(property("PlaybackStatus"), QStringLiteral("(<'Paused'>,)"));
    EXPECT_TRUE(spinUntil([&] {
        return heard.contains(QStringLiteral("PropertiesChanged ('org.mpris.MediaPlayer2.Player', "
                                             "{'PlaybackStatus': <'Paused'>}"));
    })) << heard.toStdString();
    // PlayPause toggles from paused to playing; the player's state is polled because it may change
    // after the reply.
    EXPECT_EQ(call("PlayPause"), QStringLiteral("()"));
    EXPECT_TRUE(spinUntil([&] { return player->state() == MediaMusicPlayer::State::playing; }));

    // Next from the media keys moves through the album, and the panel learns the new title.
    EXPECT_EQ(call("Next"), QStringLiteral("()"));
    // The panel learns the second track's title from a signal, not by asking for it.
    EXPECT_TRUE(spinUntil([&] { return heard.contains(QStringLiteral("'xesam:title': <'Evening Tone'>")); }))
        << heard.toStdString();
    EXPECT_TRUE(spinUntil([&] { return player->state() == MediaMusicPlayer::State::playing; }));
    // With two tracks, the second is the last, so there is no next one.
    EXPECT_EQ(property("CanGoNext"), QStringLiteral("(<false>,)"));
    EXPECT_EQ(call("Stop"), QStringLiteral("()"));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::stopped);
    // Stops the monitor process and waits for it, so it does not outlive the test.
    monitor.terminate();
    monitor.waitForFinished();
}

// Without a bus, publishing fails, but the player still works and reports its own errors.
TEST(MusicMprisWithoutBus, theToolWorksWithoutASessionBus) {
    auto player = std::make_shared<MediaMusicPlayer>();
    MprisService mpris(player);
    const QString name = QStringLiteral("mizzpet-no-bus");
    // The socket path does not exist, so the connection cannot reach a bus.
    EXPECT_FALSE(mpris.publish(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name)));
    // Drops the failed named connection, so this name does not stay registered.
    QDBusConnection::disconnectFromBus(name);
    EXPECT_EQ(errorOf([&] { await(player->play()); }), QStringLiteral("There is nothing queued to play."));
    player->pause();
    // The pause is recorded as the last request even though nothing is playing.
    EXPECT_EQ(player->lastRequest(), MediaMusicPlayer::Request::pause);
}
