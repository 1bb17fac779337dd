// Real playback through Qt Multimedia on a private null audio output: what the tool answers
// is what the player does.
#include "MusicTestSupport.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/LoopbackServer.h"
#include "support/PlatformWords.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/MediaMusicPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Fixture with a real MediaMusicPlayer behind PlayerMusicTool and a folder library holding one
// album of two tagged tones; failures the player signals are gathered so each test can assert none
// came.
class MusicPlaybackTest : public ToolsTest {
protected:
    // The base SetUp comes first because it provides path() and defaults. requireNullAudio runs
    // before any file is written, so a missing audio server ends the test early; musicFolder and
    // the stored authorization must be set before the tool searches.
    void SetUp() override {
        ToolsTest::SetUp();
        requireNullAudio();
        music = path(QStringLiteral("Music"));
        defaults->setString(QStringLiteral("musicFolder"), music);
        defaults->setString(QStringLiteral("musicAuthorization"), QStringLiteral("authorized"));
        // 200 tenths of a second make each tone twenty seconds long; these tags are what the
        // search and the currentEntry checks match against.
        writeTone(file("Album/01.ogg"), 200, {"Morning Tone", "Test Artist", "Tones", 1});
        writeTone(file("Album/02.flac"), 200, {"Evening Tone", "Test Artist", "Tones", 2});
        // Connected before any test acts, so a failure reported at any step is recorded; capturing
        // this holds because the player lives exactly as long as the fixture.
        QObject::connect(player.get(), &MediaMusicPlayer::playbackFailed,
                         [this](const QString &text) { failures.append(text); });
    }
    QString file(const char *relative) const { return music + QLatin1Char('/') + QString::fromUtf8(relative); }
    QUrl fileUrl(const char *relative) const { return QUrl::fromLocalFile(file(relative)); }
    // A null query becomes std::nullopt, meaning no query at all, not an empty string.
    QString perform(const char *action, const char *query = nullptr) {
        return await(tool.perform(QString::fromUtf8(action),
                                  query ? std::optional<QString>(QString::fromUtf8(query)) : std::nullopt));
    }
    // Twenty-second tones: a loaded machine never reaches a track's end before the test moves on.
    // Sound really moves: the player reports 300 ms of forward progress on the null output. Counted
    // from its position reports, so a report still from the previous track cannot raise the bar;
    // the long deadline only ends a test that hangs.
    bool advances() const {
        // Only forward motion after the call counts. Starting at 1000, reports of 1100, 900 (a new
        // track) and 1000 add 100 and then 100: the backward jump resets the baseline without
        // subtracting.
        qint64 last = player->mediaPlayer()->position(), moved = 0;
        // The lambda holds references to the stack locals last and moved, so it must be
        // disconnected before the function returns, or later position reports would write into a
        // dead frame.
        const auto counting = QObject::connect(player->mediaPlayer(), &QMediaPlayer::positionChanged, [&](qint64 at) {
            if (at > last) moved += at - last;
            last = at;
        });
        // True once 300 ms have been counted; false only when the 60-second deadline passes first.
        const bool done = spinUntil([&] { return moved >= 300; }, eventDeadlineMs);
        QObject::disconnect(counting);
        return done;
    }
    // Upper bound for every wait on a real playback event; it only ends a hung test.
    static constexpr int eventDeadlineMs = 60000;

    // The expected replies in these tests are the macOS wording.
    WordingFor wording{Platform::macOS};
    QString music;
    // Shared with the tool so the tests can read the player's state directly.
    std::shared_ptr<MediaMusicPlayer> player = std::make_shared<MediaMusicPlayer>();
    PlayerMusicTool tool{std::make_shared<FolderMusicLibrary>(), player};
    QStringList failures;
};

// A port nothing listens on.
int closedPort() {
    // Port 0 gets an ephemeral local port; the server is destroyed on return, closing it, so the
    // returned number has no listener right afterwards.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// Covers the whole life of a song: start, next, next at the end, previous, pause, resume, and
// moving on by itself when the track ends.
TEST_F(MusicPlaybackTest, aSongPlaysWithItsAlbumQueued) {
    EXPECT_EQ(perform("play", "Morning Tone"), QStringLiteral("Playing Morning Tone by Test Artist on Apple Music."));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::playing);
    EXPECT_EQ(player->mediaPlayer()->playbackState(), QMediaPlayer::PlayingState);
    // Each start is followed by advances() so the test proves that sound really moves, not just
    // that the state changed.
    EXPECT_TRUE(advances());
    ASSERT_TRUE(player->currentEntry());
    // The entry carries the file URL plus title, artist and album read from the tags.
    EXPECT_EQ(*player->currentEntry(), (PlaylistEntry{fileUrl("Album/01.ogg"), QStringLiteral("Morning Tone"),
                                                      QStringLiteral("Test Artist"), QStringLiteral("Tones")}));

    EXPECT_EQ(perform("next"), QStringLiteral("Skipped to the next track."));
    EXPECT_EQ(player->source(), fileUrl("Album/02.flac"));
    EXPECT_EQ(player->currentEntry()->title, QStringLiteral("Evening Tone"));
    EXPECT_TRUE(advances());
    // At the second and last track of the album, next fails; errorOf captures the message.
    EXPECT_EQ(errorOf([&] { perform("next"); }), QStringLiteral("There is no next track in the queue."));

    EXPECT_EQ(perform("previous"), QStringLiteral("Went back to the previous track."));
    EXPECT_EQ(player->source(), fileUrl("Album/01.ogg"));
    // Pause is checked both on the wrapper's state and on the underlying QMediaPlayer.
    EXPECT_EQ(perform("pause"), QStringLiteral("Paused Apple Music."));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::paused);
    EXPECT_EQ(player->mediaPlayer()->playbackState(), QMediaPlayer::PausedState);
    EXPECT_EQ(perform("resume"), QStringLiteral("Resumed Apple Music."));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::playing);
    EXPECT_TRUE(advances());

    // The end of a track starts the next one.
    player->mediaPlayer()->setPosition(player->mediaPlayer()->duration() - 200);
    // The seek to 200 ms before the end makes the track finish almost at once; the player then
    // loads the album's next file on its own, which this wait watches through source().
    EXPECT_TRUE(spinUntil([&] { return player->source() == fileUrl("Album/02.flac"); }, eventDeadlineMs));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::playing);
    EXPECT_TRUE(advances());
    // On failure, all collected messages are printed one per line.
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MusicPlaybackTest, playlistsOfFilesAreQueuesAndStreamsStayStations) {
    LoopbackServer radio;
    // The first tone's bytes are read once and captured by value, then served as an ogg stream at
    // each request.
    radio.route("/tone.ogg", [tone = readFile(file("Album/01.ogg"))](const LoopbackServer::Request &) {
        return LoopbackServer::Reply{200, tone, "audio/ogg"};
    });
    // Relative entries resolve against the playlist's own folder (Lists/../Album); the absolute
    // path outside the music folder is expected to be dropped from the queue.
    writeFile(file("Lists/road trip.m3u8"), "#EXTM3U\n../Album/02.flac\n/etc/hostname\n../Album/01.ogg\n");
    // The same two tracks in .pls form, so the loop below checks that both formats give the same
    // queue.
    writeFile(file("Lists/drive.pls"),
              "[playlist]\nFile1=../Album/02.flac\nFile2=../Album/01.ogg\nNumberOfEntries=2\n");
    // The playlist in Radio holds only a loopback web URL, so it should become a station.
    writeFile(file("Radio/loop.m3u"), radio.url().toString().toUtf8() + "/tone.ogg\n");

    for (const char *list : {"road trip", "drive"}) {
        SCOPED_TRACE(list);
        // The reply names the playlist by its file name, with no artist.
        EXPECT_EQ(perform("play", list),
                  QStringLiteral("Playing ") + QString::fromUtf8(list) + QStringLiteral(" on Apple Music."));
        // A playlist of local files is a queue, not a station.
        EXPECT_FALSE(player->isStation());
        EXPECT_EQ(player->source(), fileUrl("Album/02.flac"));
        EXPECT_EQ(player->currentEntry()->title, QStringLiteral("Evening Tone"));
        EXPECT_TRUE(advances());
        EXPECT_EQ(perform("next"), QStringLiteral("Skipped to the next track.")); // /etc/hostname is left out
        EXPECT_EQ(player->source(), fileUrl("Album/01.ogg"));
        // After dropping the outside path, only two entries remain, so a second next fails.
        EXPECT_EQ(errorOf([&] { perform("next"); }), QStringLiteral("There is no next track in the queue."));
    }

    // The query finds Radio/loop.m3u; the reply uses the name loop.
    EXPECT_EQ(perform("play", "loop radio"), QStringLiteral("Playing loop on Apple Music."));
    EXPECT_TRUE(player->isStation());
    EXPECT_EQ(player->source(), QUrl(radio.url().toString() + QStringLiteral("/tone.ogg")));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::playing);
    // A recorded request shows that the player really fetched the stream from the loopback server.
    EXPECT_FALSE(radio.requests("/tone.ogg").empty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MusicPlaybackTest, whatCannotPlayIsAToolErrorNamingTheCause) {
    // Starts with the Ogg marker but holds no audio: 25 bytes repeated 200 times, 5000 bytes in
    // all.
    writeFile(file("Broken - Noise.ogg"), QByteArray("OggS but not really audio").repeated(200));
    // The playlist's only entry does not exist.
    writeFile(file("Lists/lost.m3u"), "../Album/gone.ogg\n");
    // Both entries, a plain path and a file URL, lie outside the music folder, so nothing in it
    // may be played.
    writeFile(file("Lists/elsewhere.m3u"), "/etc/hostname\nfile:///etc/passwd\n");
    // The stream points at a port nothing listens on, so the connection is refused.
    writeFile(file("Radio/dead.m3u"), "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/stream.ogg\n");
    NullAudioServer &audio = NullAudioServer::shared();

    // before and after default to no-ops; only the missing-output row uses them.
    struct Row {
        const char *query;
        const char *error;
        std::function<void()> before = [] {};
        std::function<void()> after = [] {};
    };
    // Errors are matched as substrings, so the cause text that follows, such as the dead stream's
    // network reason, need not be fixed.
    const Row rows[] = {
        {"broken noise", "“Broken - Noise.ogg” cannot be played: it is not in an audio format the player supports"},
        {"lost", "gone.ogg” is no longer there."},
        {"elsewhere", "The playlist “elsewhere” has nothing that may be played: only web streams and files in the "
                      "music folder are."},
        {"dead radio", "/stream.ogg” cannot be reached: "},
        {"Morning Tone", "There is no audio output to play on: no sound device was found.",
         [&] {
             // Qt Multimedia sees the device change only later, so the wait makes sure play finds
             // no output.
             ASSERT_TRUE(audio.removeOutput());
             ASSERT_TRUE(spinUntil([] { return QMediaDevices::audioOutputs().isEmpty(); }));
         },
         [&] {
             // The output is restored and the test waits until Qt sees it again, so the later rows
             // and the final play have a device.
             ASSERT_TRUE(audio.addOutput());
             ASSERT_TRUE(spinUntil([] { return !QMediaDevices::audioOutputs().isEmpty(); }));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.query);
        row.before();
        EXPECT_THAT(errorOf([&] { perform("play", row.query); }).toStdString(), HasSubstr(row.error));
        // Every failed start leaves the player stopped.
        EXPECT_EQ(player->state(), MediaMusicPlayer::State::stopped);
        row.after();
    }
    // With the output back, the same song plays.
    EXPECT_EQ(perform("play", "Morning Tone"), QStringLiteral("Playing Morning Tone by Test Artist on Apple Music."));
    // Proves that the restored output really plays.
    EXPECT_TRUE(advances());
}

TEST_F(MusicPlaybackTest, aStreamThatNeverAnswersTimesOut) {
    LoopbackServer radio;
    // hang keeps the connection open without ever answering, so the player waits forever for data.
    radio.route("/silent", [](const LoopbackServer::Request &) {
        LoopbackServer::Reply reply;
        reply.hang = true;
        return reply;
    });
    writeFile(file("Radio/silent.m3u"), radio.url().toString().toUtf8() + "/silent\n");
    // A reference dynamic_cast throws std::bad_cast unless the system clock in these tests is a
    // ManualClock.
    auto &clock = dynamic_cast<ManualClock &>(Clock::system());
    // The task starts but is not awaited yet, so the test can move the clock while the start is
    // pending.
    auto task = tool.perform(QStringLiteral("play"), QStringLiteral("silent radio"));
    // The clock is advanced only after the player's start wait is registered as a sleeper;
    // advancing earlier would wake nothing.
    ASSERT_TRUE(spinUntil([&] { return clock.pendingSleepers() > 0; }));
    // Moving the clock forward by startTimeout fires the deadline; the expected text gives it as
    // 10 seconds.
    clock.advance(MediaMusicPlayer::startTimeout);
    EXPECT_THAT(errorOf([&] { await(std::move(task)); }).toStdString(),
                HasSubstr("/silent” did not start playing within 10 seconds."));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::stopped);
}

TEST_F(MusicPlaybackTest, aStreamThatDropsStopsAndSaysSo) {
    // A station that sends the start of its stream, then goes away.
    const QByteArray tone = readFile(file("Album/02.flac"));
    // A hand-written server instead of LoopbackServer, so the test controls exactly when the
    // connection dies.
    QTcpServer station;
    ASSERT_TRUE(station.listen(QHostAddress::LocalHost));
    // QPointer becomes null by itself if the socket is deleted.
    QPointer<QTcpSocket> listener;
    QObject::connect(&station, &QTcpServer::newConnection, [&] {
        listener = station.nextPendingConnection();
        // At the first request bytes, the headers promise ten times the file's size but only half
        // the file is sent. For an N-byte file, that is Content-Length 10N and a body of N/2, so
        // the player keeps waiting for data.
        QObject::connect(listener, &QTcpSocket::readyRead, [&, socket = listener] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/x-flac\r\nContent-Length: " +
                          QByteArray::number(tone.size() * 10) + "\r\n\r\n" + tone.left(tone.size() / 2));
        });
    });
    writeFile(file("Radio/fragile.m3u"),
              "http://127.0.0.1:" + QByteArray::number(station.serverPort()) + "/live.flac\n");

    EXPECT_EQ(perform("play", "fragile radio"), QStringLiteral("Playing fragile on Apple Music."));
    ASSERT_TRUE(listener);
    // Kept as a QPointer so the old QMediaPlayer can be checked after the wrapper lets it go.
    const QPointer<QMediaPlayer> dropped = player->mediaPlayer();
    // With the listener closed, any reconnect attempt fails.
    station.close(); // no second chance for a retry
    // abort resets the connection at once instead of closing it cleanly.
    listener->abort();
    // Waits for playbackFailed to deliver a message.
    ASSERT_TRUE(spinUntil([&] { return !failures.isEmpty(); }));
    EXPECT_THAT(failures.first().toStdString(), HasSubstr("The music stopped: “http://127.0.0.1:"));
    EXPECT_EQ(player->state(), MediaMusicPlayer::State::stopped);
    // The old player has either been deleted already or is stopped.
    EXPECT_TRUE(!dropped || dropped->playbackState() == QMediaPlayer::StoppedState);
    // After a drop, the wrapper holds no QMediaPlayer at all.
    EXPECT_EQ(player->mediaPlayer(), nullptr) << "the next start gets a player that hears nothing of this one";
}
