#pragma once

#include "integrations/MusicService.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One entry of the player's queue, with what the desktop's media panel shows for it.
struct PlaylistEntry {
    QUrl url;
    QString title;
    QString artist;
    QString album;
    bool operator==(const PlaylistEntry &) const = default;
};

// What the player plays: a queue of files walked in order (a playlist of files, or the album
// or folder of a song played alone), or a station of streams.
struct Playlist {
    QString name;
    QList<PlaylistEntry> entries;
    bool isStation = false;

    static bool isAudioFile(const QString &path);
    static bool isStream(const QUrl &url);
    // Web streams, and files inside one of `folders` (symbolic links resolved).
    static bool isAllowed(const QUrl &url, const QStringList &folders);

    // Blocking (file system and tags): run on a worker thread.
    // The audio files in `song`'s folder, in album order, `song` among them with its own texts.
    static Playlist forSong(const MusicSong &song, const QStringList &folders);
    // A playlist file's entries within the limits: every entry a file gives a queue, any stream
    // keeps it a station.
    static Playlist forStation(const MusicStation &station, const QStringList &folders);
};
