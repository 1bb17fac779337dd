#pragma once

#include "integrations/AppleMusicTool.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct MusicSong {
    QString title;
    QString artistName;
    QUrl url;
    bool operator==(const MusicSong &) const = default;
};

// A playlist file: streams or files, played from its first entry.
struct MusicStation {
    QString name;
    QList<QUrl> entries;
    bool operator==(const MusicStation &) const = default;
};

struct MusicSearchResult {
    QList<MusicSong> songs;
    QList<MusicStation> stations;
};

// Authorization and catalogue search, shaped like the music service the tool was made for.
class MusicLibrary {
public:
    virtual ~MusicLibrary() = default;
    virtual MusicAuthorizationStatus authorizationStatus() const = 0;
    virtual QCoro::Task<MusicAuthorizationStatus> requestAuthorization() = 0;
    // Songs and stations for `term`, at most `limit` of each. Throws MizzError on failure.
    virtual QCoro::Task<MusicSearchResult> search(QString term, int limit) = 0;
};

// The application's own player. Its queue is set from one song (which may bring its album
// along) or one station (a playlist file: of files, a queue walked in order; with streams, a station).
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    virtual void setQueue(MusicSong song) = 0;
    virtual void setQueue(MusicStation station) = 0;
    // These throw MizzError when the player cannot do it.
    virtual QCoro::Task<void> play() = 0;
    virtual void pause() = 0;
    virtual QCoro::Task<void> skipToNextEntry() = 0;
    virtual QCoro::Task<void> skipToPreviousEntry() = 0;
};

// The tool's logic (access, actions, the choice for "play") over a library and a player.
class PlayerMusicTool : public AppleMusicTool {
public:
    static constexpr int searchLimit = 10;

    PlayerMusicTool(std::shared_ptr<MusicLibrary> library, std::shared_ptr<MusicPlayer> player);

    QCoro::Task<bool> requestAccess() override;
    QCoro::Task<QString> perform(QString action, std::optional<QString> query) override;

private:
    std::shared_ptr<MusicLibrary> m_library;
    std::shared_ptr<MusicPlayer> m_player;
};
