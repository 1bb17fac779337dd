#pragma once

#include "integrations/MusicService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The songs and playlists under a music folder, with tags read once and kept in memory for
// ranked search. An index never changes after it is made: a worker thread makes the next one
// from the folder and the previous one (reading only files whose size or modification time
// changed) while searches keep reading the current one.
class MusicIndex {
public:
    struct Track {
        QString path; // relative to the folder
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch
        QString title;       // shown; from the tags or the file name
        QString artist;
        QString album;
        bool operator==(const Track &) const = default;
    };

    // A file the walk found: an audio file or a playlist.
    struct Found {
        QString path; // relative
        qint64 size = 0;
        qint64 modified = 0;
        bool audio = false;
    };

    // Walks `folder`; files unchanged since `previous` keep what it read from them.
    static std::shared_ptr<const MusicIndex> scan(const QString &folder, const MusicIndex *previous = nullptr);
    // The refresh a worker runs: the previous index, else the cache file at `cachePath`, is
    // brought up to date with the folder; the cache is rewritten when anything changed. When
    // nothing did, the previous index itself comes back.
    static std::shared_ptr<const MusicIndex> refresh(const QString &folder, std::shared_ptr<const MusicIndex> previous,
                                                     const QString &cachePath);
    // One audio file's tags, with "Artist - Title" file names filling what they leave out.
    static Track readTrack(const QString &path);
    // Where refresh() keeps the index between runs of the app.
    static QString defaultCachePath();

    // The cache file's bytes: tracks only (playlists are few and read again on each start).
    QByteArray encode() const;
    // Null when `data` is damaged, from another version or for another folder.
    static std::shared_ptr<const MusicIndex> decode(const QByteArray &data, const QString &folder);

    // At most `limit` songs and stations, best first. A match of the whole query comes
    // before a match of some of its words; then an exact field before a field that starts
    // with the query before one that contains it, title before artist before album before
    // file name. Case and accents never matter.
    MusicSearchResult search(const QString &term, int limit) const;

    const QString &folder() const { return m_folder; }
    qsizetype trackCount() const { return qsizetype(m_tracks.size()); }
    Track track(qsizetype i) const;
    // How many audio files this index had to open rather than take over from the previous one.
    int tagsRead() const { return m_tagsRead; }
    // Bytes held by the index, for the memory budget.
    qsizetype memoryBytes() const;

    // Text as search compares it: compatibility-decomposed, without combining marks, case-
    // folded, with every run of non-letters and non-digits one space.
    static QString fold(QStringView text);

private:
    struct Span {
        quint32 at = 0;
        quint32 size = 0;
    };
    struct StoredTrack {
        Span path, title, artist, album;
        qint64 size = 0;
        qint64 modified = 0;
    };
    struct Playlist {
        QString path;
        qint64 size = 0;
        qint64 modified = 0;
    };
    // The folded fields of many items in one UTF-8 string, each field led by a separator, so
    // one pass over the string finds a word in all of them.
    struct Haystack {
        QByteArray text;
        std::vector<quint32> starts;       // item i spans [starts[i], starts[i + 1])
        std::vector<quint32> alphabetical; // item i's place when sorted by its folded fields
        void add(std::initializer_list<QString> fields);
        void finish();
        std::vector<quint32> rank(const QList<QByteArray> &words, int limit) const;
        qsizetype memoryBytes() const;
    };

    static QList<Found> walk(const QString &folder);
    static std::shared_ptr<const MusicIndex> build(const QString &folder, const QList<Found> &found,
                                                   const MusicIndex *previous);
    // Whether `found` (sorted by path) is exactly what this index was made from.
    bool madeFrom(const QList<Found> &found) const;
    void addTrack(const Track &track);
    void finish();
    QStringView view(Span span) const { return QStringView(m_text).mid(span.at, span.size); }

    QString m_folder;
    QString m_root; // absolute folder, for the songs' URLs
    QString m_text; // every track's shown fields and path
    std::vector<StoredTrack> m_tracks;
    Haystack m_trackWords;
    QList<MusicStation> m_stations; // empty for a playlist without usable entries
    int m_unusablePlaylists = 0;
    QList<Playlist> m_playlists;
    Haystack m_stationWords;
    int m_tagsRead = 0;
};
