/*
 * Tests a music index built from tagged WAV files in a temporary Music folder, and the folder
 * library that wraps it with a cache file and a refresh interval. Each test writes files through
 * add, then either scans with MusicIndex::scan directly or builds a library with start, which acts
 * like an app start reading the cache path set in SetUp. The shared manual clock is installed
 * before any library exists, so tests can move time past FolderMusicLibrary::refreshAfter without
 * waiting. tagsRead shows whether an answer came from reading file tags or from the cache.
 */
#include "integrations/MusicIndex.h"
#include "MusicFiles.h"
#include "ToolsTestSupport.h"
#include "support/Await.h"
#include "integrations/FolderMusicLibrary.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

// Turns UTF-8 literals such as accented or full-width titles into QString, the same way on both
// sides of every comparison below.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Keeps the titles in result order, so the expectations check ranking as well as membership.
QStringList titles(const MusicSearchResult &found) {
    QStringList out;
    for (const MusicSong &song : found.songs) out.append(song.title);
    return out;
}

class MusicIndexTest : public ToolsTest {
protected:
    // Clock::setSystem runs before start can create any library, so every library in a test reads
    // this fixture's manual clock.
    void SetUp() override {
        ToolsTest::SetUp();
        Clock::setSystem(clock);
        music = path(QStringLiteral("Music"));
        // The cache sits in a cache subfolder of the test area; tests check that it exists after
        // the first search and read it back.
        cache = path(QStringLiteral("cache/music-index.bin"));
    }
    // An ASSERT inside this void helper only leaves the helper, so a file that could not be
    // written still lets the test go on and fail later on the search.
    void add(const QString &relative, const char *title, const char *artist, const char *album = "") {
        ASSERT_TRUE(
            MusicFiles::writeTagged(music + QLatin1Char('/') + relative, text(title), text(artist), text(album)));
    }
    // A library as the app makes it, as if the app had just started.
    std::unique_ptr<FolderMusicLibrary> start() { return std::make_unique<FolderMusicLibrary>(music, cache); }
    // Moves a file's modification time on, as a later edit would.
    static void touch(const QString &file) {
        // QFileDevice::setFileTime works on an open file, hence the ReadWrite open.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Sets the time 60 seconds past its current value, so it differs even when the file's size
        // stays the same.
        ASSERT_TRUE(f.setFileTime(QFileInfo(file).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    }
    QStringList search(FolderMusicLibrary &library, const char *term) {
        // Awaits the library's asynchronous search with a limit of 10 results.
        return titles(await(library.search(text(term), 10)));
    }

    // Starts at the current UTC time and is shared, so SetUp can install it and tests can advance
    // it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(QDateTime::currentDateTimeUtc());
    QString music;
    QString cache;
};

} // namespace

// Within one rank the expected order is alphabetical by title: for "time", "Time" is exact, then
// "Time After Time" and "Timeless" both start with the word, then "One More Time" only contains
// it.
TEST_F(MusicIndexTest, ranksExactBeforePrefixBeforeSubstringWithoutCaseOrAccents) {
    add(QStringLiteral("a.wav"), "Time", "Pink Floyd", "The Dark Side of the Moon");
    add(QStringLiteral("b.wav"), "Time After Time", "Cyndi Lauper", "She's So Unusual");
    add(QStringLiteral("c.wav"), "Timeless", "Goldie", "Timeless");
    add(QStringLiteral("d.wav"), "One More Time", "Daft Punk", "Discovery");
    add(QStringLiteral("e.wav"), "Café del Mar", "Energy 52", "Café del Mar");
    add(QStringLiteral("f.wav"), "Ça plane pour moi", "Plastic Bertrand", "An 1");
    add(QStringLiteral("g.wav"), "Jóga", "Björk", "Homogenic");
    add(QStringLiteral("h.wav"), "Ｒｙｄｅｅｎ", "ＹＭＯ", "Solid State Survivor"); // full-width forms
    add(QStringLiteral("i.wav"), "Bohemian Rhapsody", "Queen", "A Night at the Opera");
    add(QStringLiteral("j.wav"), "Killer Queen", "Queen", "Sheer Heart Attack");
    add(QStringLiteral("k.wav"), "Queen of Hearts", "Juice Newton", "Juice");
    // This file has no album, so only its file name can match; "bootleg 1986" finds it because
    // folding turns the hyphen in "bootleg-1986" into a space.
    add(QStringLiteral("bootleg-1986.wav"), "Crowd Noise", "Unknown");

    struct Row {
        const char *term;
        QStringList titles;
    };
    const QList<Row> rows{
        // a whole title, a title's start, inside a title
        {"time", {text("Time"), text("Time After Time"), text("Timeless"), text("One More Time")}},
        {"TIME AFTER", {text("Time After Time"), text("One More Time"), text("Time"), text("Timeless")}},
        {"ime", {text("One More Time"), text("Time"), text("Time After Time"), text("Timeless")}},
        // an exact artist before a title that only starts with the word
        {"queen", {text("Bohemian Rhapsody"), text("Killer Queen"), text("Queen of Hearts")}},
        {"timeless", {text("Timeless")}},
        // accents, case and compatibility forms on either side
        {"cafe del mar", {text("Café del Mar")}},
        {"CAFÉ", {text("Café del Mar")}},
        {"ca plane", {text("Ça plane pour moi"), text("Café del Mar")}},
        {"bjork", {text("Jóga")}},
        {"JOGA", {text("Jóga")}},
        {"ryd", {text("Ｒｙｄｅｅｎ")}},
        {"ymo", {text("Ｒｙｄｅｅｎ")}},
        // albums and file names are searched too
        {"discovery", {text("One More Time")}},
        {"unusual", {text("Time After Time")}},
        {"bootleg 1986", {text("Crowd Noise")}},
        // some words of the query are enough, all of them come first
        {"daft zzz", {text("One More Time")}},
        {"queen juice", {text("Queen of Hearts"), text("Bohemian Rhapsody"), text("Killer Queen")}},
        {"zzz", {}},
    };
    // Scans the folder directly, with no cache and no library around it.
    const auto index = MusicIndex::scan(music);
    // Twelve files were written and each counts once.
    ASSERT_EQ(index->trackCount(), 12);
    for (const Row &row : rows) {
        // Labels any failure inside the loop with the query term.
        SCOPED_TRACE(row.term);
        EXPECT_EQ(titles(index->search(text(row.term), 10)), row.titles);
    }
    // A limit of 2 keeps the two best-ranked titles, not the first two found.
    EXPECT_EQ(titles(index->search(QStringLiteral("time"), 2)), (QStringList{text("Time"), text("Time After Time")}));
    // A limit of zero gives no songs at all.
    EXPECT_TRUE(index->search(QStringLiteral("time"), 0).songs.isEmpty());
    // Folding on its own: marks dropped, compatibility forms decomposed, runs of other characters one space.
    EXPECT_EQ(MusicIndex::fold(text("  Ｓigur Rós — Hoppípolla!! ")), text("sigur ros hoppipolla"));
    // The slash is a run of other characters, so it becomes a single space.
    EXPECT_EQ(MusicIndex::fold(text("AC/DC")), text("ac dc"));
}

TEST_F(MusicIndexTest, tagsAreReadOnceAndTheCacheServesTheNextStart) {
    add(QStringLiteral("Debussy/Clair.wav"), "Clair de Lune", "Debussy", "Suite bergamasque");
    add(QStringLiteral("Satie/Gymnopedie.wav"), "Gymnopédie No. 1", "Erik Satie", "Gymnopédies");
    // A playlist file, not a track: its #PLAYLIST line names a station, and it never counts toward
    // trackCount.
    writeFile(music + QStringLiteral("/Radio/jazz.m3u"), "#PLAYLIST:FIP Jazz\nhttp://radio.invalid/jazz\n");

    auto library = start();
    EXPECT_EQ(search(*library, "gymnopedie"), QStringList{text("Gymnopédie No. 1")});
    // Two tag reads, one for each WAV file; the playlist is not counted.
    EXPECT_EQ(library->index()->tagsRead(), 2);
    ASSERT_TRUE(QFile::exists(cache));
    EXPECT_EQ(search(*library, "clair"), QStringList{text("Clair de Lune")});
    // Still within the refresh interval, so the second search reuses the index instead of reading
    // any tags.
    EXPECT_EQ(library->index()->tagsRead(), 2); // the same index answered

    // Replacing the library acts like a restart, and the new library loads the cache written by
    // the first.
    library = start();
    // Any matching word is enough: "debussy" finds the track and "jazz" finds the station.
    const MusicSearchResult found = await(library->search(QStringLiteral("debussy jazz"), 10));
    // Zero tag reads: everything came from the cache.
    EXPECT_EQ(library->index()->tagsRead(), 0);
    ASSERT_EQ(found.songs.size(), 1);
    EXPECT_EQ(found.songs[0], (MusicSong{text("Clair de Lune"), text("Debussy"),
                                         QUrl::fromLocalFile(music + QStringLiteral("/Debussy/Clair.wav"))}));
    ASSERT_EQ(found.stations.size(), 1);
    EXPECT_EQ(found.stations[0].name, text("FIP Jazz"));
    // Decoding needs the folder the cache belongs to; the result must hold the same tracks as the
    // live index.
    const auto decoded = MusicIndex::decode(readFile(cache), music);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->track(0), library->index()->track(0));
    EXPECT_EQ(decoded->trackCount(), 2);
}

TEST_F(MusicIndexTest, followsFilesThatChangeAppearAndDisappear) {
    add(QStringLiteral("one.wav"), "First Song", "Band");
    add(QStringLiteral("two.wav"), "Second Song", "Band");
    add(QStringLiteral("three.wav"), "Third Song", "Band");
    auto library = start();
    EXPECT_EQ(search(*library, "band"), (QStringList{text("First Song"), text("Second Song"), text("Third Song")}));

    // Retags two.wav; touch then moves its modification time so the next refresh sees the change.
    ASSERT_TRUE(MusicFiles::tag(music + QStringLiteral("/two.wav"), text("Second Take"), text("Band")));
    touch(music + QStringLiteral("/two.wav"));
    add(QStringLiteral("new/four.wav"), "Fourth Song", "Band");
    ASSERT_TRUE(QFile::remove(music + QStringLiteral("/three.wav")));
    // A search right after the last one trusts the index it just made.
    EXPECT_EQ(search(*library, "band"), (QStringList{text("First Song"), text("Second Song"), text("Third Song")}));

    // Moving the clock by refreshAfter makes the next search check the folder again.
    clock->advance(FolderMusicLibrary::refreshAfter);
    EXPECT_EQ(search(*library, "band"), (QStringList{text("First Song"), text("Fourth Song"), text("Second Take")}));
    // Only the changed two.wav and the new four.wav are read; the unchanged one.wav keeps its
    // cached tags.
    EXPECT_EQ(library->index()->tagsRead(), 2);

    // A file rewritten with the same size: its modification time tells.
    const QString one = music + QStringLiteral("/one.wav");
    const qint64 size = QFileInfo(one).size();
    ASSERT_TRUE(MusicFiles::tag(one, text("First Tune"), text("Band")));
    // The new title has the same length, so the size alone would not reveal the change.
    ASSERT_EQ(QFileInfo(one).size(), size);
    touch(one);
    clock->advance(FolderMusicLibrary::refreshAfter);
    EXPECT_EQ(search(*library, "band"), (QStringList{text("First Tune"), text("Fourth Song"), text("Second Take")}));

    // The next start finds all of it in the cache.
    library = start();
    EXPECT_EQ(search(*library, "band"), (QStringList{text("First Tune"), text("Fourth Song"), text("Second Take")}));
    // The restart reads no tags: the cache already holds every change made above.
    EXPECT_EQ(library->index()->tagsRead(), 0);

    // Another folder in the settings is searched at once.
    const QString other = path(QStringLiteral("Other"));
    ASSERT_TRUE(MusicFiles::writeTagged(other + QStringLiteral("/x.wav"), text("Elsewhere"), text("Band")));
    defaults->setString(QStringLiteral("musicFolder"), other);
    // An empty folder makes the library follow the musicFolder setting, which is changed here
    // between searches on the same object.
    FolderMusicLibrary configured({}, cache);
    EXPECT_EQ(search(configured, "band"), QStringList{text("Elsewhere")});
    defaults->setString(QStringLiteral("musicFolder"), music);
    EXPECT_EQ(search(configured, "band"), (QStringList{text("First Tune"), text("Fourth Song"), text("Second Take")}));
}

TEST_F(MusicIndexTest, aDamagedCacheIsIgnoredAndReplaced) {
    add(QStringLiteral("a.wav"), "Alpha", "Band");
    add(QStringLiteral("b.wav"), "Beta", "Band");
    // The temporary library from start writes the cache and is destroyed at the end of this line.
    ASSERT_EQ(search(*start(), "band"), (QStringList{text("Alpha"), text("Beta")}));
    const QByteArray good = readFile(cache);
    ASSERT_TRUE(MusicIndex::decode(good, music));

    QByteArray flipped = good;
    // Flips one bit (0x20) of the middle byte.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    // Drops the 32-byte SHA-256 trailer, changes one byte of the version field, then appends a new
    // hash, so the checksum is valid and only the version is wrong.
    QByteArray otherVersion = good.chopped(32);
    otherVersion[7] = char(otherVersion[7] + 1); // the version follows the 4-byte magic
    otherVersion += QCryptographicHash::hash(otherVersion, QCryptographicHash::Sha256);
    const std::pair<const char *, QByteArray> rows[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() - 5)},
        {"one bit flipped", flipped},
        {"another version", otherVersion},
        {"garbage", QByteArray(4096, '\xff')},
        {"another folder", MusicIndex::scan(path(QStringLiteral("elsewhere")))->encode()},
    };
    for (const auto &[name, data] : rows) {
        SCOPED_TRACE(name);
        // decode must refuse every damaged form.
        EXPECT_FALSE(MusicIndex::decode(data, music));
        writeFile(cache, data);
        auto library = start();
        EXPECT_EQ(search(*library, "band"), (QStringList{text("Alpha"), text("Beta")}));
        // Each damaged cache forces a full rescan of both files.
        EXPECT_EQ(library->index()->tagsRead(), 2);
        EXPECT_TRUE(MusicIndex::decode(readFile(cache), music)); // written again
    }
}
