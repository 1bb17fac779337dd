#pragma once

#include "tools/MusicService.h"

// The music folder as a catalogue: songs from audio files (titles and artists from their
// tags, or from "Artist - Title" file names), stations from .m3u and .pls playlists. The
// folder is scanned on a worker thread for every search. Access is the user's answer to an
// in-app prompt, kept in the user default "musicAuthorization".
class FolderMusicLibrary : public MusicLibrary {
public:
    // An empty folder means the configured one, read again for every search.
    explicit FolderMusicLibrary(QString folder = {});
    // "musicFolder", else the user's music folder.
    static QString configuredFolder();

    MusicAuthorizationStatus authorizationStatus() const override;
    QCoro::Task<MusicAuthorizationStatus> requestAuthorization() override;
    QCoro::Task<MusicSearchResult> search(QString term, int limit) override;

    // The blocking part (run on a worker thread): scan `folder` and match `term`, case-
    // insensitively by words; the items matching the most words come first.
    static MusicSearchResult searchFolder(const QString &folder, const QString &term, int limit);
    static std::optional<MusicSong> readSong(const QString &path);
    static std::optional<MusicStation> readStation(const QString &path);

private:
    QString folder() const;
    QString m_folder;
};
