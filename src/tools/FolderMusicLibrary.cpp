/*
 * Implements a music library on top of a folder on disk. search works out the folder on the
 * calling thread, then runs searchFolder on a QtConcurrent worker. searchFolder walks the tree,
 * following symlinks, and turns audio files into songs (TagLib tags, with the file name as a
 * fallback) and playlist files into stations. Each list is then ranked by how many query words are
 * prefixes of the item's words. Access comes from a one-time in-app consent prompt; the answer is
 * stored in user defaults and read back by authorizationStatus.
 */
#include "tools/FolderMusicLibrary.h"

#include "config/AppSettings.h"

#include "platform/UserDefaults.h"
#include "tools/Consent.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

// readStation skips any playlist larger than 1 MiB without opening it.
constexpr qint64 maximumPlaylistBytes = 1024 * 1024;

// These are lower case because they are compared with the lower-cased file suffix.
const QSet<QString> &audioSuffixes() {
    static const QSet<QString> suffixes{QStringLiteral("mp3"),  QStringLiteral("flac"), QStringLiteral("ogg"),
                                        QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("m4a"),
                                        QStringLiteral("aac"),  QStringLiteral("wav"),  QStringLiteral("aif"),
                                        QStringLiteral("aiff"), QStringLiteral("wma"),  QStringLiteral("ape"),
                                        QStringLiteral("wv"),   QStringLiteral("mpc")};
    return suffixes;
}

// Words that say what kind of thing is wanted rather than which one.
const QSet<QString> &fillerWords() {
    // They are compared with case-folded query words and removed only from the query; the item
    // text keeps them.
    static const QSet<QString> words{QStringLiteral("a"),     QStringLiteral("an"),      QStringLiteral("the"),
                                     QStringLiteral("by"),    QStringLiteral("of"),      QStringLiteral("some"),
                                     QStringLiteral("song"),  QStringLiteral("songs"),   QStringLiteral("music"),
                                     QStringLiteral("radio"), QStringLiteral("station"), QStringLiteral("stations"),
                                     QStringLiteral("play"),  QStringLiteral("track"),   QStringLiteral("tracks")};
    return words;
}

// Case-folds the text and splits it on every run of characters that are not letters or digits. For
// example, "AC/DC - Back_In Black" gives ac, dc, back, in, black.
QStringList words(const QString &text) {
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.toCaseFolded().split(separators, Qt::SkipEmptyParts);
}

// to8Bit(true) asks TagLib for UTF-8, which matches fromStdString.
QString fromTag(const TagLib::String &text) { return QString::fromStdString(text.to8Bit(true)).trimmed(); }

// If the bytes are not valid UTF-8, they are read as Latin-1 instead, so older playlists with
// accented names still load.
QString decodeText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A playlist entry: a web stream, or a local file (relative to the playlist).
std::optional<QUrl> entryUrl(const QString &entry, const QDir &base) {
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // The scheme pattern needs at least two characters before the colon. A Windows path such as
    // "C:\Music\x.mp3" therefore misses it and is read as a local path below.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(trimmed).hasMatch()) {
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        const QString scheme = url.scheme().toLower();
        // Only http, https and local file URLs are kept; any other scheme drops the entry.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return url;
        if (scheme == QLatin1String("file") && url.isLocalFile()) return url;
        return std::nullopt;
    }
    // Relative entries are resolved against the playlist's own folder, and absolute ones are kept
    // as they are. cleanPath folds away "." and "..".
    return QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(trimmed)));
}

// Sort key: the score first, then the case-folded match text, then the position in the scan.
struct Ranked {
    int score;
    QString key;
    qsizetype order;
};

// Scores an item by how many query words are prefixes of any of its words. For example, the query
// "bla back" against "back in black" scores 2. Each query word counts at most once. Items that
// score 0 are dropped, but an empty query keeps every item. The result is ordered by score
// (highest first), then alphabetically, then in scan order, and cut to limit.
template <typename T>
QList<T> best(const QList<std::pair<T, QString>> &items, const QStringList &queryWords, int limit) {
    // These pointers point into items, which stays unchanged until the copy-out at the end.
    QList<std::pair<Ranked, const T *>> ranked;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringList itemWords = words(items.at(i).second);
        int score = 0;
        for (const QString &q : queryWords) {
            const bool hit =
                std::any_of(itemWords.begin(), itemWords.end(), [&](const QString &w) { return w.startsWith(q); });
            if (hit) ++score;
        }
        if (!queryWords.isEmpty() && score == 0) continue;
        ranked.append({Ranked{score, items.at(i).second.toCaseFolded(), i}, &items.at(i).first});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        if (a.first.score != b.first.score) return a.first.score > b.first.score;
        if (a.first.key != b.first.key) return a.first.key < b.first.key;
        return a.first.order < b.first.order;
    });
    QList<T> out;
    // A limit of zero or less returns an empty list.
    for (qsizetype i = 0; i < ranked.size() && i < limit; ++i) out.append(*ranked.at(i).second);
    return out;
}

} // namespace

FolderMusicLibrary::FolderMusicLibrary(QString folder) : m_folder(std::move(folder)) {}

// A relative setting is resolved against the home folder, and an absolute one is kept. If the
// platform reports no music location, the fallback is ~/Music.
QString FolderMusicLibrary::configuredFolder() {
    const auto configured = UserDefaults::standard().string(SettingsKey::musicFolder);
    if (configured && !configured->trimmed().isEmpty())
        return QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(*configured));
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return music.isEmpty() ? QDir::homePath() + QStringLiteral("/Music") : music;
}

QString FolderMusicLibrary::folder() const { return m_folder.isEmpty() ? configuredFolder() : m_folder; }

MusicAuthorizationStatus FolderMusicLibrary::authorizationStatus() const {
    // A missing value, or one that does not parse, counts as notDetermined.
    const auto raw = UserDefaults::standard().string(SettingsKey::musicAuthorization);
    if (!raw) return MusicAuthorizationStatus::notDetermined;
    return musicAuthorizationFromRawValue(*raw).value_or(MusicAuthorizationStatus::notDetermined);
}

QCoro::Task<MusicAuthorizationStatus> FolderMusicLibrary::requestAuthorization() {
    // Like the system prompt, the question is asked once; later requests read the answer.
    if (authorizationStatus() != MusicAuthorizationStatus::notDetermined) co_return authorizationStatus();
    const QString where = QDir::toNativeSeparators(folder());
    const std::optional<bool> allowed =
        co_await askConsent(QStringLiteral("Allow Dodav to play your music?"),
                            QStringLiteral("Dodav searches the songs and playlists in “") + where +
                                QStringLiteral("” and plays them in the app when you ask her to."));
    // If the prompt is dismissed without an answer, nothing is stored, so the next request asks
    // again.
    if (!allowed) co_return MusicAuthorizationStatus::notDetermined;
    const auto status = *allowed ? MusicAuthorizationStatus::authorized : MusicAuthorizationStatus::denied;
    UserDefaults::standard().setString(SettingsKey::musicAuthorization, musicAuthorizationRawValue(status));
    co_return status;
}

// Reads tags only, without audio properties (the false argument). The file name fills any field
// the tags leave empty. For example, "Some Band - Some Title.flac" with no tags gives the artist
// "Some Band" and the title "Some Title".
std::optional<MusicSong> FolderMusicLibrary::readSong(const QString &path) {
    const QFileInfo info(path);
    MusicSong song;
    song.url = QUrl::fromLocalFile(info.absoluteFilePath());
    const QByteArray encoded = QFile::encodeName(path);
    TagLib::FileRef ref(encoded.constData(), false);
    if (!ref.isNull() && ref.tag()) {
        song.title = fromTag(ref.tag()->title());
        song.artistName = fromTag(ref.tag()->artist());
    }
    // "Artist - Title.mp3" fills what the tags leave out.
    const QString base = info.completeBaseName();
    // dash > 0 ignores a name that starts with " - ", so there is no empty artist.
    const qsizetype dash = base.indexOf(QLatin1String(" - "));
    if (song.title.isEmpty()) song.title = dash > 0 ? base.mid(dash + 3).trimmed() : base;
    if (song.artistName.isEmpty())
        song.artistName = dash > 0 ? base.left(dash).trimmed() : QStringLiteral("Unknown Artist");
    // For example, "Band - .mp3" leaves an empty title after the dash, so the whole base name is
    // used instead.
    if (song.title.isEmpty()) song.title = base;
    return song;
}

std::optional<MusicStation> FolderMusicLibrary::readStation(const QString &path) {
    const QFileInfo info(path);
    QFile file(path);
    if (info.size() > maximumPlaylistBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Lines are split on CRLF, LF or CR, whichever the file uses.
    const QStringList lines = decodeText(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const QDir base = info.absoluteDir();
    MusicStation station;
    station.name = info.completeBaseName();
    // In .pls files only the FileN= lines count, matched without regard to case. Every other
    // suffix is read as M3U.
    if (info.suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0) {
        for (const QString &line : lines) {
            static const QRegularExpression fileLine(QStringLiteral("^\\s*File\\d+\\s*=(.*)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            const auto m = fileLine.match(line);
            if (!m.hasMatch()) continue;
            if (auto url = entryUrl(m.captured(1), base)) station.entries.append(*url);
        }
    } else {
        for (const QString &line : lines) {
            // An extended-M3U #PLAYLIST: line renames the station. Every other # line is a
            // directive or comment and is skipped.
            if (line.startsWith(QLatin1String("#PLAYLIST:"))) {
                const QString name = line.mid(10).trimmed();
                if (!name.isEmpty()) station.name = name;
                continue;
            }
            if (line.startsWith(QLatin1Char('#'))) continue;
            if (auto url = entryUrl(line, base)) station.entries.append(*url);
        }
    }
    // A playlist with no usable entry is not offered as a station.
    if (station.entries.isEmpty()) return std::nullopt;
    return station;
}

MusicSearchResult FolderMusicLibrary::searchFolder(const QString &folder, const QString &term, int limit) {
    QList<std::pair<MusicSong, QString>> songs;
    QList<std::pair<MusicStation, QString>> stations;
    if (QFileInfo(folder).isDir()) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            const QString suffix = info.suffix().toLower();
            if (audioSuffixes().contains(suffix)) {
                // The match text joins the title, the artist and the file name, so a query can hit
                // any of them.
                if (auto song = readSong(path))
                    songs.append({*song, song->title + QLatin1Char(' ') + song->artistName + QLatin1Char(' ') +
                                             info.completeBaseName()});
            } else if (suffix == QLatin1String("m3u") || suffix == QLatin1String("m3u8") ||
                       suffix == QLatin1String("pls")) {
                if (auto station = readStation(path))
                    stations.append({*station, station->name + QLatin1Char(' ') + info.completeBaseName()});
            }
        }
    }
    QStringList queryWords;
    // Filler words and repeated words are removed from the query. For example, "play some music"
    // leaves no words at all, so every item passes and the order is alphabetical.
    for (const QString &w : words(term))
        if (!fillerWords().contains(w) && !queryWords.contains(w)) queryWords.append(w);
    return {best(songs, queryWords, limit), best(stations, queryWords, limit)};
}

QCoro::Task<MusicSearchResult> FolderMusicLibrary::search(QString term, int limit) {
    // The folder is worked out here, before the worker starts, and passed to it by value.
    const QString root = folder();
    co_return co_await QtConcurrent::run(&FolderMusicLibrary::searchFolder, root, term, limit);
}
