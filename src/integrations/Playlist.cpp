/*
 * Builds the player's queues, either from one chosen song or from a playlist file's entries. Both
 * paths filter URLs through isAllowed, so web streams pass and local files pass only beneath a
 * given folder, with links resolved. readTags supplies each file's texts and track number, and
 * falls back to the file name for the title. forSong orders the song's sibling audio files as an
 * album, while forStation keeps the allowed entries in their given order.
 */
#include "integrations/Playlist.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

// The tag text is converted as UTF-8 and trimmed, so a title of only spaces counts as empty and
// falls back to the file name.
QString fromTag(const TagLib::String &text) { return QString::fromStdString(text.to8Bit(true)).trimmed(); }

struct Tags {
    PlaylistEntry entry;
    // This stays 0 when the tag has no track number or the file could not be read, and the album
    // sort treats 0 as having no number.
    unsigned track = 0;
};

Tags readTags(const QString &path) {
    Tags tags;
    // The URL is set before any reading, so an unreadable or untagged file still gives an entry.
    tags.entry.url = QUrl::fromLocalFile(path);
    const QByteArray encoded = QFile::encodeName(path);
    TagLib::FileRef ref(encoded.constData(), false);
    if (!ref.isNull() && ref.tag()) {
        tags.entry.title = fromTag(ref.tag()->title());
        tags.entry.artist = fromTag(ref.tag()->artist());
        tags.entry.album = fromTag(ref.tag()->album());
        tags.track = ref.tag()->track();
    }
    // Example: "01 Intro.live.mp3" with no title tag gets the title "01 Intro.live", because only
    // the last suffix is dropped.
    if (tags.entry.title.isEmpty()) tags.entry.title = QFileInfo(path).completeBaseName();
    return tags;
}

// `path` with symbolic links resolved (its folder's, when the file itself is gone) lies under a folder.
bool isInside(const QString &path, const QStringList &folders) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString file = info.exists() ? info.canonicalFilePath() : folder + QLatin1Char('/') + info.fileName();
    // A parent folder that does not exist has an empty canonical path, so the file is rejected.
    if (folder.isEmpty() || file.isEmpty()) return false;
    return std::any_of(folders.begin(), folders.end(), [&](const QString &allowed) {
        const QString root = QFileInfo(allowed).canonicalFilePath();
        // The trailing slash keeps "/music2/a.mp3" from matching an allowed folder "/music", and
        // the folder itself never matches. An allowed folder that does not exist is skipped.
        return !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
    });
}

} // namespace

bool Playlist::isAudioFile(const QString &path) {
    static const QSet<QString> suffixes{QStringLiteral("mp3"),  QStringLiteral("flac"), QStringLiteral("ogg"),
                                        QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("m4a"),
                                        QStringLiteral("aac"),  QStringLiteral("wav"),  QStringLiteral("aif"),
                                        QStringLiteral("aiff"), QStringLiteral("wma"),  QStringLiteral("ape"),
                                        QStringLiteral("wv"),   QStringLiteral("mpc")};
    // Only the text after the last dot counts, lowercased, so "Live.Set.FLAC" matches "flac".
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

bool Playlist::isStream(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool Playlist::isAllowed(const QUrl &url, const QStringList &folders) {
    if (isStream(url)) return true;
    // A file that is gone stays in the queue so that playing it can say so.
    if (!url.isLocalFile()) return false;
    return isInside(url.toLocalFile(), folders);
}

Playlist Playlist::forSong(const MusicSong &song, const QStringList &folders) {
    Playlist playlist;
    const QFileInfo chosen(song.url.toLocalFile());
    playlist.name = chosen.absoluteDir().dirName();
    QList<Tags> album;
    // Siblings are read only for a local song inside the allowed folders; otherwise the queue
    // holds the song alone.
    if (song.url.isLocalFile() && isAllowed(song.url, folders)) {
        // Unreadable files are left out. The song is skipped here by file name so that it appears
        // once, with its own texts.
        const QFileInfoList files = chosen.absoluteDir().entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo &file : files)
            if (isAudioFile(file.fileName()) && file.fileName() != chosen.fileName())
                album.append(readTags(file.absoluteFilePath()));
    }
    // A song whose file exists keeps its tag's track number and album, but the library's title and
    // artist replace the tag's.
    Tags own = chosen.isFile() ? readTags(chosen.absoluteFilePath()) : Tags{};
    own.entry.url = song.url;
    own.entry.title = song.title;
    own.entry.artist = song.artistName;
    album.append(own);
    // Track numbers where both have one, else names as people sort them ("2" before "10").
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(album.begin(), album.end(), [&](const Tags &a, const Tags &b) {
        // Two files with the same track number fall back to their names. Where names also compare
        // equal, stable_sort keeps the directory's listing order.
        if (a.track && b.track && a.track != b.track) return a.track < b.track;
        return collator.compare(a.entry.url.fileName(), b.entry.url.fileName()) < 0;
    });
    for (const Tags &t : album) playlist.entries.append(t.entry);
    return playlist;
}

Playlist Playlist::forStation(const MusicStation &station, const QStringList &folders) {
    Playlist playlist;
    playlist.name = station.name;
    QList<QUrl> urls;
    for (const QUrl &url : station.entries)
        if (isAllowed(url, folders)) urls.append(url);
    // One stream among local files makes the whole queue a station. If every entry was dropped,
    // the queue is empty and is not a station.
    playlist.isStation = std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return isStream(url); });
    for (const QUrl &url : urls) {
        if (isStream(url))
            playlist.entries.append({url, station.name, {}, {}});
        else if (QFileInfo(url.toLocalFile()).isFile())
            playlist.entries.append(readTags(url.toLocalFile()).entry);
        else
            playlist.entries.append({url, QFileInfo(url.toLocalFile()).completeBaseName(), {}, {}});
    }
    return playlist;
}
