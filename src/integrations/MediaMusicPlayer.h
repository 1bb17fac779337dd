#pragma once

#include "integrations/MusicService.h"
#include "integrations/Playlist.h"
#include "platform/Cancellation.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class QMediaPlayer;
class QAudioOutput;

// The app's own player (Qt Multimedia). A song plays with the rest of its album or folder
// queued, a playlist of files plays as a queue, a playlist with streams as a station; next
// and previous walk the queue, and the end of a track starts the next. play() answers only
// once Qt Multimedia reports the music playing (or a stream buffering), within startTimeout;
// later failures stop the player and come out of playbackFailed. Made once by the app, on the
// main thread, and shared by the music tool and the desktop's media controls.
class MediaMusicPlayer : public QObject, public MusicPlayer {
    Q_OBJECT
public:
    enum class Request { none, play, pause };
    enum class State { stopped, playing, paused };
    static constexpr std::chrono::milliseconds startTimeout{10000};

    // Null settings: the standard store's (for the music folder files may be played from).
    explicit MediaMusicPlayer(std::shared_ptr<AppSettings> settings = nullptr, QObject *parent = nullptr);
    ~MediaMusicPlayer() override;

    void setQueue(MusicSong song) override;
    void setQueue(MusicStation station) override;
    QCoro::Task<void> play() override;
    void pause() override;
    QCoro::Task<void> skipToNextEntry() override;
    QCoro::Task<void> skipToPreviousEntry() override;
    void stop();

    // Runs a command for a caller that cannot wait for it (the desktop's media controls);
    // its failure comes out of playbackFailed.
    void runInBackground(QCoro::Task<void> command);

    // Files are played only from inside these folders; none given means the music folder.
    void setAllowedFolders(QStringList folders) { m_allowedFolders = std::move(folders); }

    State state() const { return m_state; }
    std::optional<PlaylistEntry> currentEntry() const;
    // Changes whenever another entry becomes current, so the desktop can tell entries apart.
    quint64 entryNumber() const { return m_entryNumber; }
    bool canGoNext() const;
    bool canGoPrevious() const { return !m_playlist.entries.isEmpty(); }
    bool isStation() const { return m_playlist.isStation; }
    qint64 positionMs() const;
    qint64 durationMs() const;

    // What the player was last told (for tests and the UI; sound itself is not observable).
    QUrl source() const;
    Request lastRequest() const { return m_request; }
    QMediaPlayer *mediaPlayer() const { return m_player.get(); }

Q_SIGNALS:
    void stateChanged(MediaMusicPlayer::State state);
    void entryChanged();
    void playbackFailed(const QString &text);

private:
    struct StartOutcome {
        enum class Kind { started, failed, timedOut, superseded } kind;
        QString detail;
        int error = 0;
    };

    QMediaPlayer &player();
    void retirePlayer();
    QStringList allowedFolders() const;
    void replaceQueue(Playlist provisional, std::function<Playlist()> resolve);
    QCoro::Task<bool> resolveQueue(quint64 generation);
    QCoro::Task<void> startCurrent(quint64 generation);
    void checkStart(bool signalled);
    void finishStart(StartOutcome outcome);
    void onPlayerError(int error, const QString &text);
    void onEndOfMedia();
    void setState(State state);
    void setIndex(qsizetype index);
    quint64 nextGeneration();

    Playlist m_playlist;
    std::function<Playlist()> m_resolve; // reads the folder or playlist's files on a worker
    qsizetype m_index = 0;
    quint64 m_entryNumber = 0;
    quint64 m_generation = 0;
    State m_state = State::stopped;
    Request m_request = Request::none;
    QStringList m_allowedFolders;
    std::shared_ptr<AppSettings> m_settings;
    std::function<void(StartOutcome)> m_startResume;
    CancellationToken m_startTimer;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
