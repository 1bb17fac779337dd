/*
 * Builds a searchable index of the audio files and playlists under one folder, keeps it in a
 * checksummed cache file and ranks search terms against it. scan walks the folder, reuses a
 * previous index's tags for files whose size and modification time are unchanged, reads the rest
 * with TagLib, and adds tracks in path order; finish must follow the adds to pack storage and
 * build the haystacks. Each track's strings live in one shared buffer addressed by spans, and a
 * Haystack keeps folded copies of the searchable fields in one text with item offsets, so a query
 * needs only a few substring searches. refresh ties these together: it starts from the given index
 * or the decoded cache, rescans, and rewrites the cache when something changed.
 */
#include "tools/MusicIndex.h"

#include "platform/Files.h"
#include "tools/FolderMusicLibrary.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <numeric>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

constexpr quint32 cacheMagic = 0x4d5a4d49; // "MZMI"
constexpr quint32 cacheVersion = 1;        // bump when the record layout or its meaning changes
constexpr qsizetype digestSize = 32;       // SHA-256
// It is placed before every field and after the last item, so the characters around a match tell
// whether it touches a field edge.
constexpr QChar fieldSeparator = QChar(0x1f);

// The call site lowercases the suffix before matching, so MP3 and mp3 both count.
const QSet<QString> &audioSuffixes() {
    static const QSet<QString> suffixes{QStringLiteral("mp3"),  QStringLiteral("flac"), QStringLiteral("ogg"),
                                        QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("m4a"),
                                        QStringLiteral("aac"),  QStringLiteral("wav"),  QStringLiteral("aif"),
                                        QStringLiteral("aiff"), QStringLiteral("wma"),  QStringLiteral("ape"),
                                        QStringLiteral("wv"),   QStringLiteral("mpc")};
    return suffixes;
}

// This expects a lowercased suffix, like audioSuffixes; matching files are read as stations.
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

// Example: "Play some songs by The Beatles" folds to "play some songs by the beatles" and leaves
// only ["beatles"]; repeats are kept once, so "la la land" gives ["la", "land"]. A query made only
// of filler words gives an empty list, which rank treats as matching everything.
QStringList queryWords(const QString &term) {
    QStringList out;
    for (const QString &w : MusicIndex::fold(term).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!fillerWords().contains(w) && !out.contains(w)) out.append(w);
    return out;
}

// to8Bit(true) asks TagLib for UTF-8, which is what fromStdString decodes.
QString fromTag(const TagLib::String &text) { return QString::fromStdString(text.to8Bit(true)).trimmed(); }

} // namespace

MusicIndex::Track MusicIndex::readTrack(const QString &path) {
    const QFileInfo info(path);
    MusicIndex::Track track;
    const QByteArray encoded = QFile::encodeName(path);
    // Passing false skips reading audio properties, since only the tag is used.
    TagLib::FileRef ref(encoded.constData(), false);
    if (!ref.isNull() && ref.tag()) {
        track.title = fromTag(ref.tag()->title());
        track.artist = fromTag(ref.tag()->artist());
        track.album = fromTag(ref.tag()->album());
    }
    const QString base = info.completeBaseName();
    // Names shaped like "Artist - Title" fill in what the tags left empty: "Nina - Song.flac"
    // gives artist Nina and title Song. Because dash must be above 0, a name that begins with " -
    // " is not split.
    const qsizetype dash = base.indexOf(QLatin1String(" - "));
    if (track.title.isEmpty()) track.title = dash > 0 ? base.mid(dash + 3).trimmed() : base;
    if (track.artist.isEmpty()) track.artist = dash > 0 ? base.left(dash).trimmed() : QStringLiteral("Unknown Artist");
    // "Nina - .mp3" has base "Nina - ", whose part after the dash is empty, so the whole base name
    // becomes the title.
    if (track.title.isEmpty()) track.title = base;
    return track;
}

namespace {

// Only a dot after the last slash ends the name: "a.b/song" gives "song", and "x/song.mp3" gives
// "song".
QString baseName(const QString &path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype from = slash + 1;
    return path.mid(from, dot > from ? dot - from : -1);
}

// A space separates folded words and the field separator separates fields, so both count as a word
// edge.
bool isBoundary(QChar c) { return c == QLatin1Char(' ') || c == fieldSeparator; }

} // namespace

// ---- folding

QString MusicIndex::fold(QStringView text) {
    // Pure ASCII text has nothing to decompose, so the normalized copy is skipped.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Compatibility decomposition splits an accented letter into the base letter and a combining
    // mark, which the loop drops, so "Café" folds to "cafe".
    const QString decomposed = ascii ? QString() : text.toString().normalized(QString::NormalizationForm_KD);
    const QStringView source = ascii ? text : QStringView(decomposed);
    QString out;
    out.reserve(source.size());
    bool pendingSpace = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        char32_t c = source[i].unicode();
        // Surrogate pairs are joined so that category and case folding see the whole code point; a
        // lone surrogate is judged by itself.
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
        if (!QChar::isLetterOrNumber(c)) {
            // Any run of non-letters becomes at most one space, and only between words: "  AC/DC!"
            // folds to "ac dc".
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out.append(QLatin1Char(' '));
        pendingSpace = false;
        const char32_t folded = QChar::toCaseFolded(c);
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

void MusicIndex::Haystack::add(std::initializer_list<QString> fields) {
    // Each field becomes the separator followed by its folded text, so every item opens with a
    // separator and its fields keep their order; for tracks that order is title, artist, album,
    // file name.
    starts.push_back(quint32(text.size()));
    for (const QString &field : fields) {
        text.append(fieldSeparator);
        text.append(fold(field));
    }
}

void MusicIndex::Haystack::finish() {
    // The final start closes the last item, so starts has one entry more than there are items, and
    // item i spans starts[i] to starts[i+1]. The trailing separator ensures there is a character
    // after any match, which rank reads.
    starts.push_back(quint32(text.size()));
    text.append(fieldSeparator);
    text.squeeze();
    const qsizetype n = qsizetype(starts.size()) - 1;
    std::vector<quint32> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto item = [&](quint32 i) { return QStringView(text).mid(starts[i], starts[i + 1] - starts[i]); };
    // Items are ordered by their whole folded text, and alphabetical[i] becomes item i's place in
    // that order: texts ["b","a","c"] give [1,0,2]. stable_sort keeps equal texts in the order
    // they were added.
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) { return item(a) < item(b); });
    alphabetical.assign(n, 0);
    for (qsizetype place = 0; place < n; ++place) alphabetical[order[place]] = quint32(place);
}

std::vector<quint32> MusicIndex::Haystack::rank(const QStringList &words, int limit) const {
    const qsizetype n = qsizetype(starts.size()) - 1;
    std::vector<quint32> candidates;
    // The result is item indices, best first, at most limit of them; with no words every item is a
    // candidate and only alphabetical order ranks them.
    if (n <= 0 || limit <= 0) return candidates;

    // Lower is better in every part but the number of words found.
    struct Score {
        quint32 matched = 0;
        quint32 tiers = 0;   // per word: 0 a whole word, 1 a word's start, 2 inside a word
        quint8 phrase = 3;   // the whole query: 0 a whole field, 1 a field's start, 2 inside a field
        quint8 field = 0xff; // where the whole query was found: title, artist, album, file name
    };
    // An empty query keeps no scores, so better falls straight through to alphabetical order.
    std::vector<Score> scores(words.isEmpty() ? 0 : n);
    const auto hits = [&](const QString &needle, auto &&onHit) {
        qsizetype item = 0;
        // Hits come in rising position, so item only ever moves forward. The trailing separator
        // from finish keeps text[at + needle.size()] in range.
        for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
            while (starts[item + 1] <= quint32(at)) ++item;
            onHit(item, text[at - 1], text[at + needle.size()], at);
        }
    };
    if (!words.isEmpty()) {
        std::vector<quint8> best(n, 3);
        std::vector<quint32> touched;
        // Each word counts once per item, at its best tier: "love" in "lovely love" scores as a
        // whole word (0), not a word start (1). touched lets best be reset for the next word
        // without clearing all n entries.
        for (const QString &word : words) {
            hits(word, [&](qsizetype item, QChar before, QChar after, qsizetype) {
                const quint8 tier = isBoundary(before) ? (isBoundary(after) ? 0 : 1) : 2;
                if (best[item] == 3) touched.push_back(quint32(item));
                best[item] = std::min(best[item], tier);
            });
            for (quint32 item : touched) {
                ++scores[item].matched;
                scores[item].tiers += best[item];
                best[item] = 3;
            }
            touched.clear();
        }
        // The joined words are searched as one phrase. fold leaves single spaces and fields are
        // split by the separator, so "beatles help" matches only where both words sit together, in
        // that order, in one field.
        hits(words.join(QLatin1Char(' ')), [&](qsizetype item, QChar before, QChar after, qsizetype at) {
            const quint8 tier = before == fieldSeparator ? (after == fieldSeparator ? 0 : 1) : 2;
            // The separators from the item's start up to the match, less one, give the field: a
            // match in the artist passes the title's and the artist's separators, so 2 − 1 = 1.
            const auto field = quint8(std::count(text.begin() + starts[item], text.begin() + at, fieldSeparator) - 1);
            Score &score = scores[item];
            // When one item has several phrase hits, the lowest tier wins, then the earliest
            // field.
            if (std::pair(tier, field) < std::pair(score.phrase, score.field)) {
                score.phrase = tier;
                score.field = field;
            }
        });
        for (qsizetype i = 0; i < n; ++i)
            if (scores[i].matched > 0) candidates.push_back(quint32(i));
    } else {
        candidates.resize(n);
        std::iota(candidates.begin(), candidates.end(), 0);
    }

    // Example: for "nina song", a track holding both words ranks above one holding only "nina".
    // Between two tracks holding both, a title exactly "nina song" (phrase 0, field 0) beats one
    // with the phrase inside its album.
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
    const qsizetype kept = std::min<qsizetype>(limit, qsizetype(candidates.size()));
    // Only the first kept entries are put in order, and those are all the caller receives.
    std::partial_sort(candidates.begin(), candidates.begin() + kept, candidates.end(), better);
    candidates.resize(kept);
    return candidates;
}

qsizetype MusicIndex::Haystack::memoryBytes() const {
    // This is an estimate from capacities, not from sizes.
    return text.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype((starts.capacity() + alphabetical.capacity()) * sizeof(quint32));
}

// ---- building

void MusicIndex::addTrack(const Track &track) {
    // All of a track's strings go into the shared m_text buffer, and a Span records offset and
    // length: for a first track with a 10-character path, the title starts at offset 10.
    const auto store = [&](const QString &text) {
        const Span span{quint32(m_text.size()), quint32(text.size())};
        m_text.append(text);
        return span;
    };
    m_tracks.push_back(
        {store(track.path), store(track.title), store(track.artist), store(track.album), track.size, track.modified});
    // The haystack item index equals the m_tracks index, which is how rank's results are looked
    // up; this field order fixes the field numbers that Score compares.
    m_trackWords.add({track.title, track.artist, track.album, baseName(track.path)});
}

void MusicIndex::finish() {
    m_text.squeeze();
    m_tracks.shrink_to_fit();
    m_trackWords.finish();
    // Stations enter their haystack only here, so m_stations and m_playlists must already be
    // filled and in step: the name comes from the station, the file name from the playlist.
    for (qsizetype i = 0; i < m_stations.size(); ++i)
        m_stationWords.add({m_stations.at(i).name, baseName(m_playlists.at(i).path)});
    m_stationWords.finish();
}

MusicIndex::Track MusicIndex::track(qsizetype i) const {
    const StoredTrack &t = m_tracks.at(size_t(i));
    return {view(t.path).toString(), t.size, t.modified, view(t.title).toString(), view(t.artist).toString(),
            view(t.album).toString()};
}

std::shared_ptr<const MusicIndex> MusicIndex::scan(const QString &folder, const MusicIndex *previous) {
    std::shared_ptr<MusicIndex> index(new MusicIndex);
    index->m_folder = folder;
    const QDir dir(folder);
    index->m_root = dir.absolutePath();

    QHash<QString, qsizetype> knownTracks, knownPlaylists;
    // Old entries are keyed by relative path to find the ones that can be reused.
    if (previous) {
        knownTracks.reserve(previous->trackCount());
        for (qsizetype i = 0; i < previous->trackCount(); ++i)
            knownTracks.insert(previous->view(previous->m_tracks[size_t(i)].path).toString(), i);
        for (qsizetype i = 0; i < previous->m_playlists.size(); ++i)
            knownPlaylists.insert(previous->m_playlists.at(i).path, i);
    }

    QList<Track> tracks;
    QList<std::pair<Playlist, MusicStation>> stations;
    if (QFileInfo(folder).isDir()) {
        // FollowSymlinks makes the walk descend into linked folders as well.
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QString suffix = info.suffix().toLower();
            const bool audio = audioSuffixes().contains(suffix);
            if (!audio && !isPlaylist(suffix)) continue;
            const QString relative = dir.relativeFilePath(path);
            const qint64 size = info.size();
            const qint64 modified = info.lastModified().toMSecsSinceEpoch();
            if (audio) {
                const auto known = knownTracks.constFind(relative);
                if (known != knownTracks.constEnd()) {
                    const StoredTrack &old = previous->m_tracks[size_t(*known)];
                    // The same size and modification time are taken to mean unchanged: the old
                    // tags are reused and the file is not opened.
                    if (old.size == size && old.modified == modified) {
                        tracks.append(previous->track(*known));
                        continue;
                    }
                }
                Track track = readTrack(path);
                track.path = relative;
                track.size = size;
                track.modified = modified;
                tracks.append(std::move(track));
                // Only tags actually read are counted; refresh treats any such read as a change
                // worth saving.
                ++index->m_tagsRead;
            } else {
                const auto known = knownPlaylists.constFind(relative);
                if (known != knownPlaylists.constEnd()) {
                    const Playlist &old = previous->m_playlists.at(*known);
                    if (old.size == size && old.modified == modified) {
                        stations.append({old, previous->m_stations.at(*known)});
                        continue;
                    }
                }
                // A playlist that readStation cannot turn into a station is left out.
                if (auto station = FolderMusicLibrary::readStation(path))
                    stations.append({Playlist{relative, size, modified}, *station});
            }
        }
    }
    const auto byPath = [](const auto &a, const auto &b) { return a.path < b.path; };
    // Sorting by path makes track order, alphabetical ties and the cache bytes independent of the
    // order in which the directory walk returns files.
    std::sort(tracks.begin(), tracks.end(), byPath);
    std::sort(stations.begin(), stations.end(), [&](const auto &a, const auto &b) { return byPath(a.first, b.first); });

    index->m_tracks.reserve(size_t(tracks.size()));
    for (const Track &track : std::as_const(tracks)) index->addTrack(track);
    for (const auto &[playlist, station] : std::as_const(stations)) {
        index->m_playlists.append(playlist);
        index->m_stations.append(station);
    }
    index->finish();
    return index;
}

// ---- the cache file

QString MusicIndex::defaultCachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/music-index.bin");
}

QByteArray MusicIndex::encode() const {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        // Pinning the stream version keeps the byte layout the same across Qt releases.
        out.setVersion(QDataStream::Qt_6_0);
        // Only tracks are written; playlists and stations are not part of the cache, so scan reads
        // them again.
        out << cacheMagic << cacheVersion << m_folder << quint32(m_tracks.size());
        for (const StoredTrack &t : m_tracks)
            out << view(t.path).toString() << t.size << t.modified << view(t.title).toString()
                << view(t.artist).toString() << view(t.album).toString();
    }
    // The SHA-256 of the payload is appended so that decode can reject a truncated or altered
    // file.
    return payload + QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
}

std::shared_ptr<const MusicIndex> MusicIndex::decode(const QByteArray &data, const QString &folder) {
    // Every failure returns nullptr: data too short for a digest, a digest mismatch, an unreadable
    // header, a wrong magic or version, a cache made for another folder, a bad record, or bytes
    // left over.
    if (data.size() < digestSize) return nullptr;
    const QByteArray payload = data.chopped(digestSize);
    if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != data.right(digestSize)) return nullptr;
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    QString storedFolder;
    in >> magic >> version >> storedFolder >> count;
    if (in.status() != QDataStream::Ok || magic != cacheMagic || version != cacheVersion || storedFolder != folder)
        return nullptr;
    std::shared_ptr<MusicIndex> index(new MusicIndex);
    index->m_folder = folder;
    index->m_root = QDir(folder).absolutePath();
    // count comes from the file, so the reservation is capped by the payload size: a count of 4
    // billion in a 4000-byte payload reserves at most 100 entries.
    index->m_tracks.reserve(std::min<size_t>(count, size_t(payload.size() / 40)));
    for (quint32 i = 0; i < count; ++i) {
        Track track;
        in >> track.path >> track.size >> track.modified >> track.title >> track.artist >> track.album;
        if (in.status() != QDataStream::Ok) return nullptr;
        index->addTrack(track);
    }
    if (!in.atEnd()) return nullptr;
    index->finish();
    return index;
}

std::shared_ptr<const MusicIndex> MusicIndex::refresh(const QString &folder, std::shared_ptr<const MusicIndex> previous,
                                                      const QString &cachePath) {
    // Without a previous index the cache file is tried; a missing or rejected cache leaves base
    // null, and the scan then reads every tag.
    std::shared_ptr<const MusicIndex> base = std::move(previous);
    if (!base) {
        if (const auto data = Files::readFile(cachePath)) base = decode(*data, folder);
    }
    auto fresh = scan(folder, base.get());
    // Example: deleting a file changes the count, and editing one changes its modification time so
    // its tags are read; either makes changed true.
    const bool changed = !base || fresh->m_tagsRead > 0 || fresh->trackCount() != base->trackCount();
    // With nothing to compare against, an empty scan writes no cache.
    if (changed && (base || fresh->trackCount() > 0)) {
        Files::createDirectory(QFileInfo(cachePath).absolutePath());
        Files::writeFileAtomically(cachePath, fresh->encode());
    }
    return fresh;
}

// ---- search

MusicSearchResult MusicIndex::search(const QString &term, int limit) const {
    const QStringList words = queryWords(term);
    MusicSearchResult result;
    // Songs and stations are ranked separately, each up to limit.
    for (quint32 i : m_trackWords.rank(words, limit)) {
        const StoredTrack &t = m_tracks[i];
        // The stored path is relative, so the file URL joins it to the absolute root.
        result.songs.append({view(t.title).toString(), view(t.artist).toString(),
                             QUrl::fromLocalFile(m_root + QLatin1Char('/') + view(t.path).toString())});
    }
    for (quint32 i : m_stationWords.rank(words, limit)) result.stations.append(m_stations.at(i));
    return result;
}

qsizetype MusicIndex::memoryBytes() const {
    qsizetype bytes = qsizetype(sizeof(MusicIndex)) + m_text.capacity() * qsizetype(sizeof(QChar)) +
                      qsizetype(m_tracks.capacity() * sizeof(StoredTrack)) + m_trackWords.memoryBytes() +
                      m_stationWords.memoryBytes();
    for (qsizetype i = 0; i < m_stations.size(); ++i) {
        bytes += m_playlists.at(i).path.capacity() * 2 + m_stations.at(i).name.capacity() * 2;
        for (const QUrl &url : m_stations.at(i).entries) bytes += url.toString().size() * 2 + 32;
    }
    return bytes;
}
