#pragma once

#include "tools/MusicService.h"

#include <QList>
#include <QUrl>
#include <memory>

class QMediaPlayer;
class QAudioOutput;

// The app's own player (Qt Multimedia). The queue holds one song, or one station whose
// entries next and previous walk through. Made on first use, on the main thread.
class MediaMusicPlayer : public MusicPlayer {
public:
    enum class Request { none, play, pause };

    MediaMusicPlayer();
    ~MediaMusicPlayer() override;

    void setQueue(MusicSong song) override;
    void setQueue(MusicStation station) override;
    QCoro::Task<void> play() override;
    void pause() override;
    QCoro::Task<void> skipToNextEntry() override;
    QCoro::Task<void> skipToPreviousEntry() override;

    // What the player was last told (for tests and the UI; sound itself is not observable).
    QUrl source() const;
    Request lastRequest() const { return m_request; }
    QMediaPlayer *mediaPlayer() const { return m_player.get(); }

private:
    void start();
    QMediaPlayer &player();

    QList<QUrl> m_entries;
    qsizetype m_index = 0;
    Request m_request = Request::none;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
