/*
 * Plays a queue of URLs through a Qt Multimedia player that is built lazily on first need, so no
 * audio output exists until something is queued or played. Both setQueue overloads replace the
 * queue and reset the index to the first entry. play and the two skip methods move the index, then
 * hand off to start, which checks that a local file still exists and records the last request.
 * makePlatformMusicTool hands out one shared tool for as long as anyone holds it.
 */
#include "tools/MediaMusicPlayer.h"

#include "config/AppSettings.h"

#include "model/MizzError.h"
#include "platform/UserDefaults.h"
#include "tools/FolderMusicLibrary.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>

MediaMusicPlayer::MediaMusicPlayer() = default;

MediaMusicPlayer::~MediaMusicPlayer() {
    if (m_player) m_player->stop();
}

QMediaPlayer &MediaMusicPlayer::player() {
    if (!m_player) {
        // The output is made before the player and is declared before it in the class, so the
        // player is destroyed first and never outlives its output.
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    return *m_player;
}

QUrl MediaMusicPlayer::source() const { return m_player ? m_player->source() : QUrl(); }

void MediaMusicPlayer::setQueue(MusicSong song) {
    m_entries = {song.url};
    m_index = 0;
    player().setSource(song.url);
}

void MediaMusicPlayer::setQueue(MusicStation station) {
    m_entries = station.entries;
    m_index = 0;
    // value(0) yields an empty URL for a station with no entries, where at(0) would be out of
    // range.
    player().setSource(m_entries.value(0));
}

void MediaMusicPlayer::start() {
    // The check throws before the player is touched, so a missing local file leaves the current
    // source as it was.
    const QUrl url = m_entries.at(m_index);
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
        throw MizzError(QStringLiteral("The file “") + url.toLocalFile() + QStringLiteral("” is no longer there."));
    QMediaPlayer &p = player();
    // Only a changed entry is loaded again, so play after pause on the same entry does not set the
    // source anew.
    if (p.source() != url) p.setSource(url);
    p.play();
    m_request = Request::play;
}

QCoro::Task<void> MediaMusicPlayer::play() {
    if (m_entries.isEmpty()) throw MizzError(QStringLiteral("There is nothing queued to play."));
    start();
    co_return;
}

void MediaMusicPlayer::pause() {
    if (m_player) m_player->pause();
    m_request = Request::pause;
}

QCoro::Task<void> MediaMusicPlayer::skipToNextEntry() {
    // Example: with three entries and m_index 2, 3 >= 3 throws and the index stays where it was.
    if (m_index + 1 >= m_entries.size()) throw MizzError(QStringLiteral("There is no next track in the queue."));
    ++m_index;
    start();
    co_return;
}

QCoro::Task<void> MediaMusicPlayer::skipToPreviousEntry() {
    if (m_entries.isEmpty()) throw MizzError(QStringLiteral("There is nothing queued to play."));
    if (m_index > 0) {
        --m_index;
    } else if (m_player) {
        m_player->setPosition(0); // at the first entry: from its beginning again
    }
    start();
    co_return;
}

// ---- the platform's music tool

std::shared_ptr<AppleMusicTool> makePlatformMusicTool() {
    // The tool is held weakly: once every caller lets go it is destroyed, and the next call builds
    // a fresh one.
    static std::weak_ptr<AppleMusicTool> shared;
    if (auto tool = shared.lock()) return tool;
    auto tool =
        std::make_shared<PlayerMusicTool>(std::make_shared<FolderMusicLibrary>(), std::make_shared<MediaMusicPlayer>());
    shared = tool;
    return tool;
}

MusicAuthorizationStatus platformMusicAuthorizationStatus() { return FolderMusicLibrary().authorizationStatus(); }

QCoro::Task<bool> askMusicAccessAgain() {
    // The stored authorization setting is removed before access is requested through the shared
    // tool.
    UserDefaults::standard().remove(SettingsKey::musicAuthorization);
    const auto tool = makePlatformMusicTool();
    co_return co_await tool->requestAccess();
}
