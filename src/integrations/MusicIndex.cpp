/*
 * Builds a compact, searchable index of a music folder. walk lists audio and playlist files with
 * their size and modification time. build reads tags and playlist stations for these files,
 * reusing a previous index's records when size and time match, and finish prepares two Haystacks
 * of folded text, one for tracks and one for stations. Track strings are packed into one text
 * buffer addressed by spans. refresh ties this to a cache file that holds tracks only: it returns
 * the old index when the walk matches, otherwise rebuilds and rewrites the cache. search turns the
 * query into words and ranks both haystacks.
 */
#include "integrations/MusicIndex.h"

#include "platform/Files.h"
#include "integrations/FolderMusicLibrary.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <numeric>
#include <string.h>
#include <string_view>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

namespace {

// decode rejects a whole cache file whose magic or version differs, and the index is then rebuilt
// from a scan.
constexpr quint32 cacheMagic = 0x4d5a4d49; // "MZMI"
constexpr quint32 cacheVersion = 1;        // bump when the record layout or its meaning changes
// Length in bytes of the digest that encode appends and decode checks.
constexpr qsizetype digestSize = 32;       // SHA-256

// All suffixes here are lower case; suffixOf lowers the file's suffix before lookup, so "MP3"
// matches too.
const QSet<QString> &audioSuffixes() {
    static const QSet<QString> suffixes{QStringLiteral("mp3"),  QStringLiteral("flac"), QStringLiteral("ogg"),
                                        QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("m4a"),
                                        QStringLiteral("aac"),  QStringLiteral("wav"),  QStringLiteral("aif"),
                                        QStringLiteral("aiff"), QStringLiteral("wma"),  QStringLiteral("ape"),
                                        QStringLiteral("wv"),   QStringLiteral("mpc")};
    return suffixes;
}

// Playlist files are recorded as non-audio Found entries, and build reads them as stations.
bool isPlaylist(const QString &suffix) {
    return suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") || suffix == QLatin1String("pls");
}

// Words that say what kind of thing is wanted rather than which one.
const QSet<QString> &fillerWords() {
    static const QSet<QString> words{QStringLiteral("a"),     QStringLiteral("an"),      QStringLiteral("the"),
                                     QStringLiteral("by"),    QStringLiteral("of"),      QStringLiteral("some"),
                                     QStringLiteral("song"),  QStringLiteral("songs"),   QStringLiteral("music"),
                                     QStringLiteral("radio"), QStringLiteral("station"), QStringLiteral("stations"),
                                     QStringLiteral("play"),  QStringLiteral("track"),   QStringLiteral("tracks")};
    return words;
}

// Folds the term, splits it on the single spaces fold leaves, and drops filler words and repeats:
// "The Beatles songs" gives the one word "beatles". A query made only of filler words gives an
// empty list, and rank then returns every item in alphabetical order.
QList<QByteArray> queryWords(const QString &term) {
    QList<QByteArray> out;
    for (const QString &w : MusicIndex::fold(term).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!fillerWords().contains(w) && !out.contains(w.toUtf8())) out.append(w.toUtf8());
    return out;
}

// The file name without folders and last suffix, as QFileInfo::completeBaseName().
QString baseName(const QString &path) {
    // A dot before the last slash, or at the name's start, is not a suffix, and -1 keeps the rest:
    // "a.b/c" gives "c" and ".x" gives ".x".
    const qsizetype from = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.mid(from, dot > from ? dot - from : -1);
}

QString suffixOf(const QString &fileName) {
    // No dot, or a leading dot only, gives no suffix; otherwise the text after the last dot is
    // lowered, so "Song.FLAC" gives "flac".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.mid(dot + 1).toLower() : QString();
}

// to8Bit(true) returns UTF-8, which fromStdString decodes; trimming makes a whitespace-only tag
// count as empty.
QString fromTag(const TagLib::String &text) { return QString::fromStdString(text.to8Bit(true)).trimmed(); }

} // namespace

MusicIndex::Track MusicIndex::readTrack(const QString &path) {
    const QFileInfo info(path);
    MusicIndex::Track track;
    const QByteArray encoded = QFile::encodeName(path);
    // The false argument skips reading audio properties, so only the tags are read.
    TagLib::FileRef ref(encoded.constData(), false);
    if (!ref.isNull() && ref.tag()) {
        track.title = fromTag(ref.tag()->title());
        track.artist = fromTag(ref.tag()->artist());
        track.album = fromTag(ref.tag()->album());
    }
    const QString base = info.completeBaseName();
    // Missing tags fall back to an "Artist - Title" file name: "Nina - Blue.mp3" without tags
    // gives artist "Nina" and title "Blue". Without " - " (or with it at index 0), the title is
    // the whole base name and the artist is "Unknown Artist".
    const qsizetype dash = base.indexOf(QLatin1String(" - "));
    if (track.title.isEmpty()) track.title = dash > 0 ? base.mid(dash + 3).trimmed() : base;
    if (track.artist.isEmpty()) track.artist = dash > 0 ? base.left(dash).trimmed() : QStringLiteral("Unknown Artist");
    // Covers a name like "Artist - .mp3", whose split title trims to empty.
    if (track.title.isEmpty()) track.title = base;
    return track;
}

// ---- folding

QString MusicIndex::fold(QStringView text) {
    // Pure ASCII skips NFKD normalisation, which would change nothing, and avoids a copy.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // NFKD splits accented letters into a letter plus a mark, which the loop then drops: "é" keeps
    // only "e".
    const QString decomposed = ascii ? QString() : text.toString().normalized(QString::NormalizationForm_KD);
    const QStringView source = ascii ? text : QStringView(decomposed);
    QString out;
    out.reserve(source.size());
    bool pendingSpace = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        char32_t c = source[i].unicode();
        // A surrogate pair is combined so that category and case folding see the full code point;
        // an unpaired surrogate is handled on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < source.size() && source[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(source[i].unicode(), source[i + 1].unicode());
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue; // the accent goes, the letter it sat on stays
        default:
            break;
        }
        // Each run of characters that are neither letters nor digits becomes one space, and only
        // between kept characters: "  Rock & Roll!" folds to "rock roll".
        if (!QChar::isLetterOrNumber(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out.append(QLatin1Char(' '));
        pendingSpace = false;
        const char32_t folded = QChar::toCaseFolded(c);
        // A folded code point outside the BMP is written back as a surrogate pair.
        if (QChar::requiresSurrogates(folded)) {
            out.append(QChar(QChar::highSurrogate(folded)));
            out.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            out.append(QChar(char16_t(folded)));
        }
    }
    return out;
}

// ---- the haystack

namespace {

// Byte placed before every field and once at the end of the text. Folded text holds only letters,
// digits and spaces, so this byte never occurs inside a field.
constexpr char separator = '\x1f';

// A word boundary is a space inside a field or the separator at a field's edge.
bool isBoundary(char c) { return c == ' ' || c == separator; }

// memmem is many times faster than a generic search for the short needles of a query.
qsizetype find(const QByteArray &haystack, const QByteArray &needle, qsizetype from) {
    // Searches from `from` to the end of the haystack; callers keep `from` within its size.
    const void *at =
        memmem(haystack.constData() + from, size_t(haystack.size() - from), needle.constData(), size_t(needle.size()));
    return at ? static_cast<const char *>(at) - haystack.constData() : -1;
}

} // namespace

void MusicIndex::Haystack::add(std::initializer_list<QString> fields) {
    // Records where the item starts, then writes separator, field, separator, field and so on, so
    // field text is always preceded by a separator.
    starts.push_back(quint32(text.size()));
    for (const QString &field : fields) {
        text.append(separator);
        text.append(fold(field).toUtf8());
    }
}

void MusicIndex::Haystack::finish() {
    // The extra start marks the end of the last item, so item i always spans starts[i] to
    // starts[i+1]. The trailing separator closes the last field, so a match at the very end still
    // has a byte after it.
    starts.push_back(quint32(text.size()));
    text.append(separator);
    text.squeeze();
    starts.shrink_to_fit();
    const qsizetype n = qsizetype(starts.size()) - 1;
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto item = [&](quint32 i) {
        return std::string_view(text.constData() + starts[i], starts[i + 1] - starts[i]);
    };
    // Sorts item numbers by the bytes of their folded fields; stable_sort keeps equal items in the
    // order they were added.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return item(a) < item(b); });
    alphabetical.assign(n, 0);
    // alphabetical[i] is item i's place in that order, the last tie-break in rank: items "b", "a",
    // "c" get places 1, 0, 2.
    for (qsizetype place = 0; place < n; ++place) alphabetical[order[place]] = quint32(place);
}

std::vector<quint32> MusicIndex::Haystack::rank(const QList<QByteArray> &words, int limit) const {
    const qsizetype n = qsizetype(starts.size()) - 1;
    std::vector<quint32> candidates;
    // With nothing stored or nothing wanted, the result is empty.
    if (n <= 0 || limit <= 0) return candidates;

    // Lower is better in every part but the number of words found.
    struct Score {
        quint32 matched = 0;
        quint32 tiers = 0;   // per word: 0 a whole word, 1 a word's start, 2 inside a word
        quint8 phrase = 3;   // the whole query: 0 a whole field, 1 a field's start, 2 inside a field
        quint8 field = 0xff; // where the whole query was found: title, artist, album, file name
    };
    // Scores exist only for a non-empty query; without words every item is a candidate, ranked
    // alphabetically.
    std::vector<Score> scores(words.isEmpty() ? 0 : n);
    // Every place `needle` occurs, with the item it is in and the bytes around it. Folded
    // text holds no separator, so a hit never spans two fields.
    const auto hits = [&](const QByteArray &needle, auto &&onHit) {
        qsizetype item = 0;
        // Hits arrive in text order, so the item index only ever moves forward. The separators at
        // the start and end of the text mean a hit is never at position 0 and never touches the
        // end, so the bytes before and after it can always be read.
        for (qsizetype at = find(text, needle, 0); at >= 0; at = find(text, needle, at + 1)) {
            while (starts[item + 1] <= quint32(at)) ++item;
            onHit(item, text[at - 1], text[at + needle.size()], at);
        }
    };
    if (!words.isEmpty()) {
        const auto notePhrase = [&](qsizetype item, char before, char after, qsizetype at) {
            // For the whole query, only field edges count: 0 fills a field exactly, 1 starts a
            // field, 2 is inside one.
            const quint8 tier = before == separator ? (after == separator ? 0 : 1) : 2;
            // Counts the separators from the item's start up to the hit; the first field already
            // has one, so subtracting one gives 0 for the first field, 1 for the second, and so
            // on.
            const auto field = quint8(std::count(text.begin() + starts[item], text.begin() + at, separator) - 1);
            Score &score = scores[item];
            // Keeps the best tier, then the earliest field, so a match filling the whole title
            // beats one filling the artist.
            if (std::pair(tier, field) < std::pair(score.phrase, score.field)) {
                score.phrase = tier;
                score.field = field;
            }
        };
        // best holds each item's best tier for the current word, where 3 means not found; touched
        // lists the items to reset, so each word costs its hits rather than a pass over every
        // item.
        std::vector<quint8> best(n, 3);
        std::vector<quint32> touched;
        for (const QByteArray &word : words) {
            hits(word, [&](qsizetype item, char before, char after, qsizetype at) {
                // Word tiers also accept spaces as boundaries: "love" in "i love you" is tier 0,
                // in "lovely" tier 1, in "glove" tier 2.
                const quint8 tier = isBoundary(before) ? (isBoundary(after) ? 0 : 1) : 2;
                if (best[item] == 3) touched.push_back(quint32(item));
                best[item] = std::min(best[item], tier);
                // With one word, each word hit is also a hit for the whole query, so no second
                // search is needed.
                if (words.size() == 1) notePhrase(item, before, after, at); // the word is the whole query
            });
            // Each item counts a word once, using the best tier among that word's hits.
            for (quint32 item : touched) {
                ++scores[item].matched;
                scores[item].tiers += best[item];
                best[item] = 3;
            }
            touched.clear();
        }
        // For several words, the words joined by single spaces, such as "blue moon", are searched
        // as one phrase. This is the folded query without filler words and repeats.
        if (words.size() > 1) hits(words.join(' '), notePhrase);
        for (qsizetype i = 0; i < n; ++i)
            if (scores[i].matched > 0) candidates.push_back(quint32(i));
    } else {
        candidates.resize(n);
        std::iota(candidates.begin(), candidates.end(), 0);
    }

    // Order: more words found, then a better phrase tier, an earlier phrase field, a smaller sum
    // of word tiers, and finally alphabetical place. Items without a phrase hit keep phrase 3 and
    // field 255, so they follow every item that has one.
    const auto better = [&](quint32 a, quint32 b) {
        if (!scores.empty()) {
            const Score &x = scores[a], &y = scores[b];
            if (x.matched != y.matched) return x.matched > y.matched;
            if (x.phrase != y.phrase) return x.phrase < y.phrase;
            if (x.field != y.field) return x.field < y.field;
            if (x.tiers != y.tiers) return x.tiers < y.tiers;
        }
        return alphabetical[a] < alphabetical[b];
    };
    // Only the first `kept` places are sorted: a limit of 20 over 500 candidates sorts 20 and
    // drops the rest.
    const qsizetype kept = std::min<qsizetype>(limit, qsizetype(candidates.size()));
    std::partial_sort(candidates.begin(), candidates.begin() + kept, candidates.end(), better);
    candidates.resize(kept);
    return candidates;
}

qsizetype MusicIndex::Haystack::memoryBytes() const {
    // Counts capacities rather than sizes, because reserved space is held as well.
    return text.capacity() + qsizetype((starts.capacity() + alphabetical.capacity()) * sizeof(quint32));
}

// ---- building

void MusicIndex::addTrack(const Track &track) {
    // Appends each string to the shared text and records its offset and length, which view later
    // uses to read it back.
    const auto store = [&](const QString &text) {
        const Span span{quint32(m_text.size()), quint32(text.size())};
        m_text.append(text);
        return span;
    };
    m_tracks.push_back(
        {store(track.path), store(track.title), store(track.artist), store(track.album), track.size, track.modified});
    // Haystack fields are title, artist, album and file name, in that order; notePhrase reports
    // the field as a position in this order.
    m_trackWords.add({track.title, track.artist, track.album, baseName(track.path)});
}

void MusicIndex::finish() {
    // Must run after the last addTrack: the haystacks are closed and sorted only here, and spare
    // capacity is trimmed once.
    m_text.squeeze();
    m_tracks.shrink_to_fit();
    m_trackWords.finish();
    // Playlists that gave no entries stay in the index but are counted, so search can ask for
    // extra stations and still return up to `limit` usable ones.
    m_unusablePlaylists = int(
        std::count_if(m_stations.begin(), m_stations.end(), [](const MusicStation &s) { return s.entries.isEmpty(); }));
    // m_stations and m_playlists are always appended together, so index i names the same playlist
    // in both.
    for (qsizetype i = 0; i < m_stations.size(); ++i)
        m_stationWords.add({m_stations.at(i).name, baseName(m_playlists.at(i).path)});
    m_stationWords.finish();
}

MusicIndex::Track MusicIndex::track(qsizetype i) const {
    // Rebuilds a Track with strings of its own, made from the views into the packed text.
    const StoredTrack &t = m_tracks.at(size_t(i));
    return {view(t.path).toString(), t.size, t.modified, view(t.title).toString(), view(t.artist).toString(),
            view(t.album).toString()};
}

namespace {

// Modification time in milliseconds; on Apple platforms the stat field has another name. Anything
// below a millisecond is dropped.
qint64 modifiedMs(const struct stat &st) {
#ifdef __APPLE__
    return qint64(st.st_mtimespec.tv_sec) * 1000 + st.st_mtimespec.tv_nsec / 1'000'000;
#else
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
#endif
}

// Reads the folder `fd` (and closes it), following links like the user's file manager does,
// skipping hidden entries and folders already seen (a link back up would never end).
void walkFolder(int fd, const QString &prefix, QSet<std::pair<dev_t, ino_t>> &seen, QList<MusicIndex::Found> &out,
                int depth) {
    // On success fdopendir takes over fd, and closedir closes it at the end; on failure the
    // descriptor is closed here.
    DIR *dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        // Skips hidden entries, and with them "." and "..".
        if (name[0] == '.') continue;
        const QString fileName = QFile::decodeName(name);
        QString suffix;
        // The suffix is taken for files, and also for links and unknown types, which fstatat may
        // show to be files.
        if (entry->d_type == DT_REG || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            suffix = suffixOf(fileName);
            // Regular files that are neither audio nor playlists are skipped before the stat call.
            if (entry->d_type == DT_REG && !audioSuffixes().contains(suffix) && !isPlaylist(suffix)) continue;
        }
        struct stat st {};
        // Flags 0 follow links, so a link counts as its target; a broken link fails here and is
        // skipped.
        if (fstatat(dirfd(dir), name, &st, 0) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Folders are identified by device and inode; a folder reached a second time, or more
            // than 64 levels deep, is skipped.
            if (depth >= 64 || seen.contains({st.st_dev, st.st_ino})) continue;
            seen.insert({st.st_dev, st.st_ino});
            // A folder that cannot be opened is skipped; the recursive call closes the child
            // descriptor.
            const int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child >= 0) walkFolder(child, prefix + fileName + QLatin1Char('/'), seen, out, depth + 1);
        } else if (S_ISREG(st.st_mode)) {
            const bool audio = audioSuffixes().contains(suffix);
            // Paths are relative to the walked root with "/" separators, such as "Album/01.flac".
            if (audio || isPlaylist(suffix)) out.append({prefix + fileName, qint64(st.st_size), modifiedMs(st), audio});
        }
    }
    closedir(dir);
}

} // namespace

QList<MusicIndex::Found> MusicIndex::walk(const QString &folder) {
    QList<Found> found;
    const QByteArray encoded = QFile::encodeName(folder);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives an empty list.
    if (fd < 0) return found;
    QSet<std::pair<dev_t, ino_t>> seen;
    struct stat st {};
    // The root is marked seen, so a link back to it is never followed.
    if (fstat(fd, &st) == 0) seen.insert({st.st_dev, st.st_ino});
    walkFolder(fd, QString(), seen, found, 0);
    // Sorted by path; build adds records in this order, and madeFrom compares in the same order.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.path < b.path; });
    return found;
}

bool MusicIndex::madeFrom(const QList<Found> &found) const {
    // The walk matches only if the counts agree and the n-th audio file equals the n-th track, and
    // the n-th playlist the n-th playlist, by path, size and time. Any difference means a rebuild.
    if (found.size() != qsizetype(m_tracks.size()) + m_playlists.size()) return false;
    size_t track = 0;
    qsizetype playlist = 0;
    for (const Found &f : found) {
        if (f.audio) {
            if (track >= m_tracks.size()) return false;
            const StoredTrack &t = m_tracks[track++];
            if (view(t.path) != f.path || t.size != f.size || t.modified != f.modified) return false;
        } else {
            if (playlist >= m_playlists.size()) return false;
            const Playlist &p = m_playlists.at(playlist++);
            if (p.path != f.path || p.size != f.size || p.modified != f.modified) return false;
        }
    }
    return true;
}

std::shared_ptr<const MusicIndex> MusicIndex::scan(const QString &folder, const MusicIndex *previous) {
    return build(folder, walk(folder), previous);
}

std::shared_ptr<const MusicIndex> MusicIndex::build(const QString &folder, const QList<Found> &found,
                                                    const MusicIndex *previous) {
    std::shared_ptr<MusicIndex> index(new MusicIndex);
    index->m_folder = folder;
    index->m_root = QDir(folder).absolutePath();

    // Maps each earlier path to its position, so that unchanged files reuse their records instead
    // of reading tags or playlists again.
    QHash<QString, qsizetype> knownTracks, knownPlaylists;
    if (previous) {
        knownTracks.reserve(previous->trackCount());
        for (qsizetype i = 0; i < previous->trackCount(); ++i)
            knownTracks.insert(previous->view(previous->m_tracks[size_t(i)].path).toString(), i);
        for (qsizetype i = 0; i < previous->m_playlists.size(); ++i)
            knownPlaylists.insert(previous->m_playlists.at(i).path, i);
    }

    index->m_tracks.reserve(size_t(found.size()));
    for (const Found &file : found) {
        if (file.audio) {
            const auto known = knownTracks.constFind(file.path);
            if (known != knownTracks.constEnd()) {
                const StoredTrack &old = previous->m_tracks[size_t(*known)];
                // Reuse needs both size and modification time to be equal; otherwise the tags are
                // read again.
                if (old.size == file.size && old.modified == file.modified) {
                    index->addTrack(previous->track(*known));
                    continue;
                }
            }
            // Tags are read through the absolute path, but the stored path stays relative to the
            // root.
            Track track = readTrack(index->m_root + QLatin1Char('/') + file.path);
            track.path = file.path;
            track.size = file.size;
            track.modified = file.modified;
            index->addTrack(track);
            // Counts files whose tags were actually read; refresh uses it to decide whether to
            // rewrite the cache.
            ++index->m_tagsRead;
        } else {
            const Playlist playlist{file.path, file.size, file.modified};
            const auto known = knownPlaylists.constFind(file.path);
            if (known != knownPlaylists.constEnd()) {
                const Playlist &old = previous->m_playlists.at(*known);
                if (old.size == file.size && old.modified == file.modified) {
                    index->m_playlists.append(playlist);
                    index->m_stations.append(previous->m_stations.at(*known));
                    continue;
                }
            }
            // One without usable entries is kept too, so it is not read again on every refresh.
            const auto station = FolderMusicLibrary::readStation(index->m_root + QLatin1Char('/') + file.path);
            index->m_playlists.append(playlist);
            index->m_stations.append(station.value_or(MusicStation{}));
        }
    }
    index->finish();
    return index;
}

// ---- the cache file

QString MusicIndex::defaultCachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/music-index.bin");
}

QByteArray MusicIndex::encode() const {
    // Writes the header, then each track's path, size, time, title, artist and album. Playlists
    // and stations are not written.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // A fixed stream version keeps the byte layout independent of the Qt release that reads
        // it.
        out.setVersion(QDataStream::Qt_6_0);
        out << cacheMagic << cacheVersion << m_folder << quint32(m_tracks.size());
        for (const StoredTrack &t : m_tracks)
            out << view(t.path).toString() << t.size << t.modified << view(t.title).toString()
                << view(t.artist).toString() << view(t.album).toString();
    }
    // The trailing SHA-256 of the payload lets decode reject a damaged or half-written file.
    return payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

std::shared_ptr<const MusicIndex> MusicIndex::decode(const QByteArray &data, const QString &folder) {
    if (data.size() < digestSize) return nullptr;
    const QByteArray payload = data.chopped(digestSize);
    // The digest must match before any of the payload is parsed.
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != data.right(digestSize)) return nullptr;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    QString storedFolder;
    in >> magic >> version >> storedFolder >> count;
    // A cache written for another folder is rejected, so changing the music folder forces a scan.
    if (in.status() != QDataStream::Ok || magic != cacheMagic || version != cacheVersion || storedFolder != folder)
        return nullptr;
    std::shared_ptr<MusicIndex> index(new MusicIndex);
    index->m_folder = folder;
    index->m_root = QDir(folder).absolutePath();
    // The reservation is capped at one track per 40 payload bytes, so a huge stored count cannot
    // reserve a lot of memory before parsing fails.
    index->m_tracks.reserve(std::min<size_t>(count, size_t(payload.size() / 40)));
    for (quint32 i = 0; i < count; ++i) {
        Track track;
        in >> track.path >> track.size >> track.modified >> track.title >> track.artist >> track.album;
        if (in.status() != QDataStream::Ok) return nullptr;
        index->addTrack(track);
    }
    // Bytes left over after the last track also reject the file.
    if (!in.atEnd()) return nullptr;
    index->finish();
    return index;
}

std::shared_ptr<const MusicIndex> MusicIndex::refresh(const QString &folder, std::shared_ptr<const MusicIndex> previous,
                                                      const QString &cachePath) {
    std::shared_ptr<const MusicIndex> base = std::move(previous);
    if (!base) {
        // The cache is read only when no previous index is given; a missing or rejected file
        // leaves base null.
        if (const auto data = Files::readFile(cachePath)) base = decode(*data, folder);
    }
    const QList<Found> found = walk(folder);
    // When the files are unchanged, the same index is returned. A decoded cache holds no
    // playlists, so a folder with any playlist always goes on to build, which still reuses the
    // cached tracks.
    if (base && base->madeFrom(found)) return base;
    auto fresh = build(folder, found, base.get());
    // Playlists are not in the file: only tracks make it worth writing again.
    const bool tracksChanged = !base || fresh->m_tagsRead > 0 || fresh->trackCount() != base->trackCount();
    // An empty first scan writes no file; once there was a base, even an empty result is written.
    if (tracksChanged && (base || fresh->trackCount() > 0)) {
        Files::createDirectory(QFileInfo(cachePath).absolutePath());
        Files::writeFileAtomically(cachePath, fresh->encode());
    }
    return fresh;
}

// ---- search

MusicSearchResult MusicIndex::search(const QString &term, int limit) const {
    const QList<QByteArray> words = queryWords(term);
    MusicSearchResult result;
    // Returns up to `limit` tracks, each with title, artist and a file URL under the root.
    for (quint32 i : m_trackWords.rank(words, limit)) {
        const StoredTrack &t = m_tracks[i];
        result.songs.append({view(t.title).toString(), view(t.artist).toString(),
                             QUrl::fromLocalFile(m_root + QLatin1Char('/') + view(t.path).toString())});
    }
    // Asks for limit plus the number of empty playlists, capped at INT_MAX, because empty ones may
    // rank high and are then dropped: a limit of 5 with 2 empty asks for 7, and at most 5 usable
    // stations are kept.
    const int withUnusable = int(std::min<qint64>(qint64(limit) + m_unusablePlaylists, INT_MAX));
    for (quint32 i : m_stationWords.rank(words, withUnusable)) {
        const MusicStation &station = m_stations.at(i);
        if (!station.entries.isEmpty() && result.stations.size() < limit) result.stations.append(station);
    }
    return result;
}

qsizetype MusicIndex::memoryBytes() const {
    // An estimate: text counted at two bytes per character, station strings likewise, plus a flat
    // 32 bytes for each URL besides its text.
    qsizetype bytes = qsizetype(sizeof(MusicIndex)) + m_text.capacity() * qsizetype(sizeof(QChar)) +
                      qsizetype(m_tracks.capacity() * sizeof(StoredTrack)) + m_trackWords.memoryBytes() +
                      m_stationWords.memoryBytes();
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        bytes += m_playlists.at(i).path.capacity() * 2 + m_stations.at(i).name.capacity() * 2;
        for (const QUrl &url : m_stations.at(i).entries) bytes += url.toString().size() * 2 + 32;
    }
    return bytes;
}
