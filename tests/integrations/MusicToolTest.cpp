/*
 * Tests PlayerMusicTool in two halves. The first half uses fakes: FakeLibrary scripts
 * authorization and search results and records every term and limit, and FakePlayer logs each call
 * as a string. Tests there check the reply text and the exact call sequence for each action, the
 * choice between song and station, the access step, and the Linux wording. The second half runs
 * FolderMusicLibrary over a real temporary folder of WAV files and playlists. It checks search and
 * station parsing, real playback through MediaMusicPlayer on the null audio output, and the access
 * prompt that is shown once.
 */
#include "MusicFiles.h"
#include "MusicTestSupport.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/LoopbackServer.h"
#include "support/PlatformWords.h"
#include "integrations/FolderMusicLibrary.h"
#include "integrations/MediaMusicPlayer.h"

#include <QMediaPlayer>
#include <functional>
#include <gmock/gmock.h>
#include <taglib/wavfile.h>

using ::testing::HasSubstr;

namespace {

// Every song shares one placeholder file URL; the tool tests compare only titles and artists.
MusicSong song(const char *title, const char *artist) {
    return {QString::fromUtf8(title), QString::fromUtf8(artist), QUrl(QStringLiteral("file:///music/x.wav"))};
}
// One placeholder stream whose .invalid host never resolves.
MusicStation station(const char *name) {
    return {QString::fromUtf8(name), {QUrl(QStringLiteral("http://radio.invalid/stream"))}};
}

class FakeLibrary : public MusicLibrary {
public:
    // status is what authorizationStatus reports; requestAuthorization copies afterRequest into it
    // and counts the call in requests.
    MusicAuthorizationStatus status = MusicAuthorizationStatus::authorized;
    MusicAuthorizationStatus afterRequest = MusicAuthorizationStatus::authorized;
    MusicSearchResult result;
    bool searchThrows = false;
    // terms and limits record every search in order, so tests can read the latest one with last().
    QStringList terms;
    QList<int> limits;
    int requests = 0;

    MusicAuthorizationStatus authorizationStatus() const override { return status; }
    // Because status is updated before returning, later actions see the new status without asking
    // again.
    QCoro::Task<MusicAuthorizationStatus> requestAuthorization() override {
        ++requests;
        status = afterRequest;
        co_return status;
    }
    QCoro::Task<MusicSearchResult> search(QString term, int limit) override {
        terms.append(term);
        limits.append(limit);
        // The term and limit are recorded before the throw, so a failed search still shows in
        // terms.
        if (searchThrows) throw MizzError(QStringLiteral("The catalogue is offline."));
        co_return result;
    }
};

class FakePlayer : public MusicPlayer {
public:
    QStringList calls;
    bool failSkip = false;
    // Each overload logs its kind and name, so tests can tell whether a song or a station was
    // queued.
    void setQueue(MusicSong s) override { calls.append(QStringLiteral("queue song ") + s.title); }
    void setQueue(MusicStation s) override { calls.append(QStringLiteral("queue station ") + s.name); }
    QCoro::Task<void> play() override {
        calls.append(QStringLiteral("play"));
        co_return;
    }
    void pause() override { calls.append(QStringLiteral("pause")); }
    QCoro::Task<void> skipToNextEntry() override {
        // The throw comes before logging, so a failed skip leaves no "next" in calls.
        if (failSkip) throw MizzError(QStringLiteral("Nothing to skip to."));
        calls.append(QStringLiteral("next"));
        co_return;
    }
    QCoro::Task<void> skipToPreviousEntry() override {
        calls.append(QStringLiteral("previous"));
        co_return;
    }
};

class MusicToolTest : public ToolsTest {
protected:
    WordingFor wording{Platform::macOS}; // the texts below are the macOS ones
    std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    PlayerMusicTool tool{library, player};
    // Unlike the playback helper, the query passes through unchanged, including whitespace-only
    // text.
    QString perform(const char *action, std::optional<QString> query = std::nullopt) {
        return await(tool.perform(QString::fromUtf8(action), std::move(query)));
    }
};

} // namespace

TEST_F(MusicToolTest, simpleActions) {
    struct Row {
        const char *action;
        const char *text;
        const char *call;
    };
    // Resume maps to the player's play call; each other action maps to the call of the same name.
    const Row rows[] = {{"pause", "Paused Apple Music.", "pause"},
                        {"resume", "Resumed Apple Music.", "play"},
                        {"next", "Skipped to the next track.", "next"},
                        {"previous", "Went back to the previous track.", "previous"}};
    for (const Row &row : rows) {
        // Cleared for each row, so every row expects exactly one call.
        player->calls.clear();
        EXPECT_EQ(perform(row.action), QString::fromUtf8(row.text));
        EXPECT_EQ(player->calls, QStringList{QString::fromUtf8(row.call)});
    }
    // The player's skip error reaches the caller with its text unchanged.
    player->failSkip = true;
    EXPECT_EQ(errorOf([&] { perform("next"); }), QStringLiteral("Nothing to skip to."));
    // Unknown actions, a capitalised one, an empty one, and one with text appended, all get the
    // unavailable reply.
    for (const char *other : {"stop", "Play", "", "play; rm -rf /"})
        EXPECT_EQ(errorOf([&] { perform(other, QStringLiteral("x")); }),
                  QStringLiteral("Apple Music playback is unavailable for this account."));
    // None of the rejected actions reached search.
    EXPECT_TRUE(library->terms.isEmpty());
}

TEST_F(MusicToolTest, playChoosesInOrder) {
    struct Row {
        QString query;
        QList<MusicSong> songs;
        QList<MusicStation> stations;
        QString text;
        QString queued;
    };
    // Rows trace the choice. With radio or station in the query, in any case, the first station
    // wins if there is one, else the first song. Without such a word, a song comes first and a
    // station is used only when there are no songs.
    const QList<Row> rows{
        {QStringLiteral("Jazz RADIO"),
         {song("So What", "Miles Davis")},
         {station("FIP Jazz"), station("Other")},
         QStringLiteral("Playing FIP Jazz on Apple Music."),
         QStringLiteral("queue station FIP Jazz")},
        {QStringLiteral("chill Station"),
         {song("Weightless", "Marconi Union")},
         {},
         QStringLiteral("Playing Weightless by Marconi Union on Apple Music."),
         QStringLiteral("queue song Weightless")},
        {QStringLiteral("lofi"),
         {song("Snowman", "WYS")},
         {station("Lofi Beats")},
         QStringLiteral("Playing Snowman by WYS on Apple Music."),
         QStringLiteral("queue song Snowman")},
        {QStringLiteral("lofi"),
         {},
         {station("Lofi Beats"), station("Second")},
         QStringLiteral("Playing Lofi Beats on Apple Music."),
         QStringLiteral("queue station Lofi Beats")},
    };
    for (const Row &row : rows) {
        player->calls.clear();
        // Search results are scripted for each row.
        library->result = {row.songs, row.stations};
        EXPECT_EQ(perform("play", row.query), row.text);
        // Exactly two calls: queue the choice, then play.
        EXPECT_EQ(player->calls, (QStringList{row.queued, QStringLiteral("play")}));
        // The query is searched as typed, kind word and case kept, with a limit of 10.
        EXPECT_EQ(library->terms.last(), row.query);
        EXPECT_EQ(library->limits.last(), 10);
    }
}

TEST_F(MusicToolTest, playWithoutQueryAndWithoutMatch) {
    for (const std::optional<QString> &query :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral(" \n\t "))}) {
        player->calls.clear();
        EXPECT_EQ(perform("play", query), QStringLiteral("Started Apple Music."));
        EXPECT_EQ(player->calls, QStringList{QStringLiteral("play")});
    }
    EXPECT_TRUE(library->terms.isEmpty());

    player->calls.clear();
    // Empty results give the not-found error, which quotes the query with its spaces kept.
    library->result = {};
    EXPECT_EQ(errorOf([&] { perform("play", QStringLiteral(" nothing at all ")); }),
              QStringLiteral("Apple Music could not find a match for “ nothing at all ”."));
    // The search exception's text reaches the caller unchanged.
    library->searchThrows = true;
    EXPECT_EQ(errorOf([&] { perform("play", QStringLiteral("x")); }), QStringLiteral("The catalogue is offline."));
    // Neither failure touched the player.
    EXPECT_TRUE(player->calls.isEmpty()); // the queue was left alone
}

TEST_F(MusicToolTest, accessComesFirst) {
    // notDetermined makes each action ask; every request answers denied.
    library->status = MusicAuthorizationStatus::notDetermined;
    library->afterRequest = MusicAuthorizationStatus::denied;
    // Each of the three actions, even the unknown stop, asks and is refused, so access is checked
    // before the action is looked at; that makes three requests.
    for (const char *action : {"pause", "play", "stop"})
        EXPECT_EQ(errorOf([&] { perform(action); }), QStringLiteral("Apple Music access was not granted."));
    EXPECT_TRUE(player->calls.isEmpty());
    // The fourth request grants access.
    library->afterRequest = MusicAuthorizationStatus::authorized;
    EXPECT_EQ(perform("pause"), QStringLiteral("Paused Apple Music."));
    EXPECT_EQ(library->requests, 4);
    // Status is now authorized, so no fifth request is made.
    EXPECT_EQ(perform("pause"), QStringLiteral("Paused Apple Music."));
    EXPECT_EQ(library->requests, 4);
}

TEST_F(MusicToolTest, linuxTextsNameTheAppsOwnPlayer) {
    // Built after the fixture's macOS wording; the expected texts show that the Linux wording
    // applies while this object exists.
    const WordingFor onLinux(Platform::linuxDesktop);
    const auto play = [&](const char *query) {
        // The result is reset for each call because a later row empties it.
        library->result = {{song("Weightless", "Marconi Union")}, {station("FIP Jazz")}};
        return perform("play", QString::fromUtf8(query));
    };
    const std::pair<std::function<QString()>, QString> rows[] = {
        {[&] { return perform("pause"); }, QStringLiteral("Paused the music player.")},
        {[&] { return perform("resume"); }, QStringLiteral("Resumed the music player.")},
        {[&] { return perform("play"); }, QStringLiteral("Started the music player.")},
        {[&] { return play("weightless"); },
         QStringLiteral("Playing Weightless by Marconi Union in the music player.")},
        {[&] { return play("jazz radio"); }, QStringLiteral("Playing FIP Jazz in the music player.")},
        {[&] { return errorOf([&] { perform("stop"); }); }, QStringLiteral("The music player cannot do that.")},
        {[&] {
             library->result = {};
             return errorOf([&] { perform("play", QStringLiteral("zzz")); });
         },
         QStringLiteral("The music player could not find a match for “zzz”.")},
        {[&] {
             // Both fields are denied, so no request can grant access.
             library->status = library->afterRequest = MusicAuthorizationStatus::denied;
             return errorOf([&] { perform("pause"); });
         },
         QStringLiteral("Music access was not granted.")},
    };
    // Rows run in order; the last two change library state and so must come last.
    for (const auto &[text, expected] : rows) {
        const QString actual = text();
        EXPECT_EQ(actual, expected);
        // No macOS-only word may appear in any Linux text.
        EXPECT_EQ(macOnlyWord(actual), std::nullopt) << actual.toStdString();
    }
}

// ---- the music folder and the app's own player

namespace {

using MusicFiles::tinyWav;

class MusicFolderTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        music = path(QStringLiteral("Music"));
        defaults->setString(QStringLiteral("musicFolder"), music);
        // This file has no tags, so artist and title come from its name, split at " - " with the
        // artist first.
        writeFile(music + QStringLiteral("/Daft Punk - One More Time.wav"), tinyWav());
        writeFile(music + QStringLiteral("/Classical/track01.wav"), tinyWav());
        {
            // Tagged title and artist replace the file name track01; the inner block closes the
            // TagLib file before any test reads it.
            const QByteArray name = QFile::encodeName(music + QStringLiteral("/Classical/track01.wav"));
            TagLib::RIFF::WAV::File tagged(name.constData());
            tagged.tag()->setTitle(TagLib::String("Clair de Lune", TagLib::String::UTF8));
            tagged.tag()->setArtist(TagLib::String("Debussy", TagLib::String::UTF8));
            ASSERT_TRUE(tagged.save());
        }
        // A non-audio file that never appears in any result.
        writeFile(music + QStringLiteral("/notes.txt"), "not music");
        // Mixes a #PLAYLIST name, a web stream, javascript: and smb: URLs, and a relative file;
        // readStation keeps only the stream and the file.
        writeFile(music + QStringLiteral("/Radio/jazz.m3u"),
                  "#EXTM3U\n#PLAYLIST:FIP Jazz\n#EXTINF:-1,FIP\nhttp://radio.invalid/fip-jazz.mp3\n"
                  "javascript:alert(1)\nsmb://server/share/song.mp3\n../Daft Punk - One More Time.wav\n");
        // CRLF line ends must still parse.
        writeFile(music + QStringLiteral("/Radio/Chill.pls"),
                  "[playlist]\r\nFile1=https://radio.invalid/chill\r\nTitle1=Chill\r\nNumberOfEntries=1\r\n");
        // Holds only comments; it never shows among the stations in the rows below.
        writeFile(music + QStringLiteral("/Radio/empty.m3u"), "#EXTM3U\n# nothing here\n");
    }
    WordingFor wording{Platform::macOS};
    QString music;
};

} // namespace

TEST_F(MusicFolderTest, searchReadsTagsFileNamesAndPlaylists) {
    struct Row {
        const char *term;
        QStringList songs;    // "title by artist"
        QStringList stations; // names
    };
    // Matching ignores case and can span artist and title. A term made only of kind words, or an
    // empty term, returns everything, in the order listed.
    const QList<Row> rows{
        {"clair", {QStringLiteral("Clair de Lune by Debussy")}, {}},
        {"DEBUSSY", {QStringLiteral("Clair de Lune by Debussy")}, {}},
        {"daft punk one more time", {QStringLiteral("One More Time by Daft Punk")}, {}},
        {"jazz radio", {}, {QStringLiteral("FIP Jazz")}},
        {"chill", {}, {QStringLiteral("Chill")}},
        {"radio", // only kind words: everything is a candidate
         {QStringLiteral("Clair de Lune by Debussy"), QStringLiteral("One More Time by Daft Punk")},
         {QStringLiteral("Chill"), QStringLiteral("FIP Jazz")}},
        {"zzz nothing", {}, {}},
        {"",
         {QStringLiteral("Clair de Lune by Debussy"), QStringLiteral("One More Time by Daft Punk")},
         {QStringLiteral("Chill"), QStringLiteral("FIP Jazz")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.term);
        // A static call on the folder path, with no library instance.
        const MusicSearchResult found = FolderMusicLibrary::searchFolder(music, QString::fromUtf8(row.term), 10);
        QStringList songs, stations;
        for (const MusicSong &s : found.songs) songs.append(s.title + QStringLiteral(" by ") + s.artistName);
        for (const MusicStation &s : found.stations) stations.append(s.name);
        EXPECT_EQ(songs, row.songs);
        EXPECT_EQ(stations, row.stations);
    }
    // Only web streams and files make it into a station.
    const auto jazz = FolderMusicLibrary::readStation(music + QStringLiteral("/Radio/jazz.m3u"));
    ASSERT_TRUE(jazz);
    // The relative entry becomes an absolute file URL, after the stream.
    EXPECT_EQ(jazz->entries,
              (QList<QUrl>{QUrl(QStringLiteral("http://radio.invalid/fip-jazz.mp3")),
                           QUrl::fromLocalFile(music + QStringLiteral("/Daft Punk - One More Time.wav"))}));
    // With limit 1, a term matching nothing gives none, and an empty term gives exactly one song.
    EXPECT_EQ(FolderMusicLibrary::searchFolder(music, QStringLiteral("x"), 1).songs.size(), 0);
    EXPECT_EQ(FolderMusicLibrary::searchFolder(music, QString(), 1).songs.size(), 1);
    // A missing folder gives empty results, not an error.
    EXPECT_TRUE(FolderMusicLibrary::searchFolder(path(QStringLiteral("missing")), QString(), 10).songs.isEmpty());
}

TEST_F(MusicFolderTest, playsRealFilesAndStationsThroughTheAppsPlayer) {
    requireNullAudio();
    // The station's stream, served for real: a dead one would be an error now.
    LoopbackServer radio;
    // The station's stream is served for real.
    radio.route("/fip-jazz.wav", [](const LoopbackServer::Request &) {
        return LoopbackServer::Reply{200, tinyWav(), "audio/x-wav"};
    });
    const QUrl stream(radio.url().toString() + QStringLiteral("/fip-jazz.wav"));
    // jazz.m3u is rewritten so the station points at the loopback stream, with the local file as
    // its second entry.
    writeFile(music + QStringLiteral("/Radio/jazz.m3u"),
              "#EXTM3U\n#PLAYLIST:FIP Jazz\n" + stream.toEncoded() + "\n../Daft Punk - One More Time.wav\n");
    defaults->setString(QStringLiteral("musicAuthorization"), QStringLiteral("authorized"));
    auto player = std::make_shared<MediaMusicPlayer>();
    PlayerMusicTool tool(std::make_shared<FolderMusicLibrary>(), player);

    // Play with no query and an empty queue is an error.
    EXPECT_EQ(errorOf([&] { await(tool.perform(QStringLiteral("play"), std::nullopt)); }),
              QStringLiteral("There is nothing queued to play."));
    EXPECT_EQ(await(tool.perform(QStringLiteral("play"), QStringLiteral("one more time"))),
              QStringLiteral("Playing One More Time by Daft Punk on Apple Music."));
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(music + QStringLiteral("/Daft Punk - One More Time.wav")));
    EXPECT_EQ(player->lastRequest(), MediaMusicPlayer::Request::play);
    EXPECT_EQ(await(tool.perform(QStringLiteral("pause"), std::nullopt)), QStringLiteral("Paused Apple Music."));
    EXPECT_EQ(player->lastRequest(), MediaMusicPlayer::Request::pause);
    // A queue of one song has no next track.
    EXPECT_EQ(errorOf([&] { await(tool.perform(QStringLiteral("next"), std::nullopt)); }),
              QStringLiteral("There is no next track in the queue."));
    // previous on a single song is accepted and ends with a play request.
    EXPECT_EQ(await(tool.perform(QStringLiteral("previous"), std::nullopt)),
              QStringLiteral("Went back to the previous track."));
    EXPECT_EQ(player->lastRequest(), MediaMusicPlayer::Request::play);

    // A failed search leaves the queue as it was.
    EXPECT_EQ(errorOf([&] { await(tool.perform(QStringLiteral("play"), QStringLiteral("xyzzy"))); }),
              QStringLiteral("Apple Music could not find a match for “xyzzy”."));
    // The failed search left the queued song in place.
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(music + QStringLiteral("/Daft Punk - One More Time.wav")));

    EXPECT_EQ(await(tool.perform(QStringLiteral("play"), QStringLiteral("fip jazz radio"))),
              QStringLiteral("Playing FIP Jazz on Apple Music."));
    EXPECT_EQ(player->source(), stream);
    // next moves from the stream to the station's file entry.
    EXPECT_EQ(await(tool.perform(QStringLiteral("next"), std::nullopt)), QStringLiteral("Skipped to the next track."));
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(music + QStringLiteral("/Daft Punk - One More Time.wav")));

    // The file went away after the search: a clear error, not silence.
    QFile::remove(music + QStringLiteral("/Daft Punk - One More Time.wav"));
    // The file is checked again at resume, after the search found it.
    EXPECT_THAT(errorOf([&] { await(tool.perform(QStringLiteral("resume"), std::nullopt)); }).toStdString(),
                HasSubstr("is no longer there"));
}

TEST_F(MusicFolderTest, accessIsAskedOnceNamingTheFolder) {
    alerts->answer(AlertPresenter::firstButton + 1); // "Don't Allow"
    auto player = std::make_shared<MediaMusicPlayer>();
    PlayerMusicTool tool(std::make_shared<FolderMusicLibrary>(), player);
    // Two refused attempts, but the count below shows one alert, because the denial is stored in
    // defaults.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorOf([&] { await(tool.perform(QStringLiteral("pause"), std::nullopt)); }),
                  QStringLiteral("Apple Music access was not granted."));
    ASSERT_EQ(alerts->requests().size(), 1);
    EXPECT_EQ(alerts->requests()[0].buttons, (QStringList{QStringLiteral("Allow"), QStringLiteral("Don't Allow")}));
    // The alert's text names the music folder's path.
    EXPECT_TRUE(alerts->requests()[0].information.contains(music));
    EXPECT_EQ(defaults->string(QStringLiteral("musicAuthorization")), QStringLiteral("denied"));
    EXPECT_EQ(platformMusicAuthorizationStatus(), MusicAuthorizationStatus::denied);
    // A refused action never reached the player.
    EXPECT_EQ(player->lastRequest(), MediaMusicPlayer::Request::none);

    // A fresh presenter with no scripted answer, so its answer is the first button, Allow.
    alerts = std::make_shared<ScriptedAlertPresenter>(); // "Allow" from the settings window
    AlertPresenter::setShared(alerts);
    // Shows one alert and returns true once access is granted.
    EXPECT_TRUE(await(askMusicAccessAgain()));
    EXPECT_EQ(alerts->requests().size(), 1);
    EXPECT_EQ(platformMusicAuthorizationStatus(), MusicAuthorizationStatus::authorized);
    EXPECT_EQ(await(tool.perform(QStringLiteral("pause"), std::nullopt)), QStringLiteral("Paused Apple Music."));
}
