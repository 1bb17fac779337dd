#pragma once

#include "integrations/MusicService.h"

#include <QDateTime>
#include <QFuture>
#include <chrono>
#include <memory>
#include <optional>

class AppSettings;
class MusicIndex;

// The music folder as a catalogue: songs from audio files (titles and artists from their
// tags, or from "Artist - Title" file names), stations from .m3u and .pls playlists. Tags are
// read once into a MusicIndex kept in memory and in the cache folder; a worker thread brings
// it up to date with the folder when it is older than `refreshAfter`. Access is the user's
// answer to an in-app prompt, kept in AppSettings.
class FolderMusicLibrary : public MusicLibrary {
public:
    static constexpr std::chrono::milliseconds refreshAfter{10'000};

    // An empty folder means the configured one, read again for every search. An empty cache
    // path means MusicIndex::defaultCachePath(); null settings the standard store's.
    explicit FolderMusicLibrary(QString folder = {}, QString cachePath = {},
                                std::shared_ptr<AppSettings> settings = nullptr);
    ~FolderMusicLibrary() override;
    // The music folder setting, else the user's music folder.
    static QString configuredFolder(const AppSettings &settings);

    MusicAuthorizationStatus authorizationStatus() const override;
    QCoro::Task<MusicAuthorizationStatus> requestAuthorization() override;
    QCoro::Task<MusicSearchResult> search(QString term, int limit) override;

    // The index the last search used (null before the first).
    std::shared_ptr<const MusicIndex> index() const;

    // Blocking, without the cache: scan `folder` and search it.
    static MusicSearchResult searchFolder(const QString &folder, const QString &term, int limit);
    static std::optional<MusicSong> readSong(const QString &path);
    static std::optional<MusicStation> readStation(const QString &path);

private:
    // Shared with running searches, which may outlive the library.
    struct State {
        std::shared_ptr<const MusicIndex> index;
        QDateTime refreshed;
        std::optional<QFuture<std::shared_ptr<const MusicIndex>>> refreshing;
        QString refreshingFolder;
        // The index when it is for `folder` and recent enough to trust without a look at the disk.
        std::shared_ptr<const MusicIndex> freshIndex(const QString &folder, const QDateTime &now) const;
        QFuture<std::shared_ptr<const MusicIndex>> refresh(const QString &folder, const QString &cachePath);
    };

    QString folder() const;
    QString m_folder;
    QString m_cachePath;
    std::shared_ptr<AppSettings> m_settings;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
