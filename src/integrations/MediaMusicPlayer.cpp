/*
 * Plays a queue of songs or station streams through a QMediaPlayer made on first use, and reports
 * trouble through playbackFailed. Every command bumps a generation counter, and a coroutine that
 * resumes under an older generation returns without acting, so only the latest command takes
 * effect. A queue starts provisional and is resolved once on a worker before a play or skip starts
 * it. startCurrent suspends until checkStart, onPlayerError, a superseding command or a timeout
 * resumes it, and a failed start retires the player. At an entry's end songs move on to the next
 * entry and stations stop.
 */
#include "integrations/MediaMusicPlayer.h"

#include "config/AppSettings.h"

#include "integrations/FolderMusicLibrary.h"
#include "model/MizzError.h"
#include "platform/Awaitable.h"
#include "platform/Clock.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoroFuture>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString quoted(const QString &text) { return QStringLiteral("“") + text + QStringLiteral("”"); }

// Qt's own words for what went wrong, as the end of a sentence.
QString because(const QString &detail) {
    const QString trimmed = detail.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral(".");
    // An empty detail ends the sentence with a plain period; "no route" becomes ": no route.", and
    // a detail already ending in a period gets no second one.
    return QStringLiteral(": ") + trimmed + (trimmed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

QString shownName(const QUrl &url) {
    // Files show only their name, streams the whole URL.
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.toDisplayString();
}

QString startFailure(const QUrl &url, QMediaPlayer::Error error, const QString &detail) {
    // For local files every error is put as an unsupported format; streams tell a format error
    // apart from not being reachable.
    if (!Playlist::isStream(url))
        return QStringLiteral("The file ") + quoted(shownName(url)) +
               QStringLiteral(" cannot be played: it is not in an audio format the player supports") + because(detail);
    if (error == QMediaPlayer::FormatError)
        return QStringLiteral("The stream ") + quoted(shownName(url)) +
               QStringLiteral(" is not in an audio format the player supports") + because(detail);
    return QStringLiteral("The stream ") + quoted(shownName(url)) + QStringLiteral(" cannot be reached") +
           because(detail);
}

// Runs a command no caller awaits and turns a thrown MizzError into playbackFailed, but only while
// the player still exists.
QCoro::Task<> reportingFailure(QPointer<MediaMusicPlayer> player, QCoro::Task<void> command) {
    try {
        co_await std::move(command);
    } catch (const MizzError &error) {
        if (player) Q_EMIT player->playbackFailed(error.description());
    }
}

} // namespace

MediaMusicPlayer::MediaMusicPlayer(std::shared_ptr<AppSettings> settings, QObject *parent)
    : QObject(parent), m_settings(AppSettings::orStandard(std::move(settings))) {}

MediaMusicPlayer::~MediaMusicPlayer() {
    // A start still waiting is abandoned with its timer.
    m_startResume = nullptr;
    m_startTimer.cancel();
    if (m_player) {
        // Disconnected first, so the signals stop sends never reach this object as it is
        // destroyed.
        m_player->disconnect(this);
        m_player->stop();
    }
}

QMediaPlayer &MediaMusicPlayer::player() {
    if (!m_player) {
        // Made on first use, so constructing the player opens no audio pipeline.
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString &text) { onPlayerError(int(error), text); });
        // While a start waits, every status change may finish it; only outside a start does
        // EndOfMedia move the queue on.
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (m_startResume)
                checkStart(true);
            else if (status == QMediaPlayer::EndOfMedia)
                onEndOfMedia();
        });
        connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, [this] {
            if (m_startResume) checkStart(true);
        });
        // A new duration is announced as an entry change so listeners read the length again.
        connect(m_player.get(), &QMediaPlayer::durationChanged, this, &MediaMusicPlayer::entryChanged);
    }
    return *m_player;
}

// A pipeline that failed may still report errors and statuses a while later; the next start
// gets a fresh player that hears none of them.
void MediaMusicPlayer::retirePlayer() {
    if (!m_player) return;
    m_player->disconnect(this);
    m_player->stop();
    // The output becomes the player's child so the single deleteLater frees both.
    m_output->setParent(m_player.get());
    m_output.release();
    m_player.release()->deleteLater();
}

QStringList MediaMusicPlayer::allowedFolders() const {
    // Without an explicit list, only the configured music folder, read now, is allowed.
    return m_allowedFolders.isEmpty() ? QStringList{FolderMusicLibrary::configuredFolder(*m_settings)}
                                      : m_allowedFolders;
}

QUrl MediaMusicPlayer::source() const { return m_player ? m_player->source() : QUrl(); }

std::optional<PlaylistEntry> MediaMusicPlayer::currentEntry() const {
    if (m_index < 0 || m_index >= m_playlist.entries.size()) return std::nullopt;
    return m_playlist.entries.at(m_index);
}

bool MediaMusicPlayer::canGoNext() const {
    // A song's album is known once it is read: until then there may be a next one.
    return m_index + 1 < m_playlist.entries.size() || (m_resolve && !m_playlist.isStation);
}

qint64 MediaMusicPlayer::positionMs() const { return m_player ? m_player->position() : 0; }
qint64 MediaMusicPlayer::durationMs() const { return m_player ? m_player->duration() : 0; }

quint64 MediaMusicPlayer::nextGeneration() {
    // A waiting start is resumed as superseded before the counter moves, so its coroutine returns
    // without acting.
    finishStart({StartOutcome::Kind::superseded, {}});
    return ++m_generation;
}

void MediaMusicPlayer::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void MediaMusicPlayer::setIndex(qsizetype index) {
    m_index = index;
    // m_entryNumber moves even when the index stays the same, so entry 0 of a new queue still
    // counts as a new entry.
    ++m_entryNumber;
    Q_EMIT entryChanged();
}

void MediaMusicPlayer::replaceQueue(Playlist provisional, std::function<Playlist()> resolve) {
    // The generation bump ends any start still waiting on the old queue.
    nextGeneration();
    m_playlist = std::move(provisional);
    m_resolve = std::move(resolve);
    setIndex(0);
}

void MediaMusicPlayer::setQueue(MusicSong song) {
    Playlist alone;
    alone.name = song.title;
    // Until resolved, a song's queue is that one song.
    alone.entries = {PlaylistEntry{song.url, song.title, song.artistName, {}}};
    // The folder list is captured now, so a settings change before resolution does not affect this
    // queue.
    replaceQueue(std::move(alone), [song, folders = allowedFolders()] { return Playlist::forSong(song, folders); });
}

void MediaMusicPlayer::setQueue(MusicStation station) {
    Playlist provisional;
    provisional.name = station.name;
    provisional.isStation = true;
    for (const QUrl &url : station.entries) provisional.entries.append({url, station.name, {}, {}});
    replaceQueue(std::move(provisional),
                 [station, folders = allowedFolders()] { return Playlist::forStation(station, folders); });
}

// Reads the queue's files once, off the main thread. False when a later command took over.
QCoro::Task<bool> MediaMusicPlayer::resolveQueue(quint64 generation) {
    if (!m_resolve) co_return true;
    QPointer<MediaMusicPlayer> self(this);
    // Remembers the current URL so the same entry stays current in the resolved list; if it is
    // absent the first entry is used, and among duplicates the last one wins.
    const QUrl current = currentEntry() ? currentEntry()->url : QUrl();
    // m_resolve stays set until a result is accepted, so a resolve overtaken by a later command is
    // run again by that command.
    const Playlist resolved = co_await QtConcurrent::run(m_resolve);
    if (!self || generation != m_generation) co_return false;
    m_resolve = nullptr;
    m_playlist = resolved;
    qsizetype index = 0;
    for (qsizetype i = 0; i < m_playlist.entries.size(); ++i)
        if (m_playlist.entries.at(i).url == current) index = i;
    setIndex(index);
    // The index is set before the check, so with an empty list currentEntry() gives nothing
    // afterwards.
    if (m_playlist.entries.isEmpty())
        throw MizzError(QStringLiteral("The playlist ") + quoted(resolved.name) +
                        QStringLiteral(" has nothing that may be played: only web streams and files in the music "
                                       "folder are."));
    co_return true;
}

QCoro::Task<void> MediaMusicPlayer::play() {
    // Checked against the queue as it stands, before any generation bump.
    if (m_playlist.entries.isEmpty()) throw MizzError(QStringLiteral("There is nothing queued to play."));
    const quint64 generation = nextGeneration();
    m_request = Request::play;
    QPointer<MediaMusicPlayer> self(this);
    // Returns quietly when a later command took over or the player was destroyed while resolving.
    if (!co_await resolveQueue(generation) || !self) co_return;
    co_await startCurrent(generation);
}

void MediaMusicPlayer::pause() {
    nextGeneration();
    m_request = Request::pause;
    // nextGeneration has already superseded any start in progress, so it returns without setting
    // playing.
    if (m_player) m_player->pause();
    if (m_state == State::playing) setState(State::paused);
}

void MediaMusicPlayer::stop() {
    nextGeneration();
    if (m_player) m_player->stop();
    setState(State::stopped);
}

QCoro::Task<void> MediaMusicPlayer::skipToNextEntry() {
    const quint64 generation = nextGeneration();
    QPointer<MediaMusicPlayer> self(this);
    if (!co_await resolveQueue(generation) || !self) co_return;
    // Checked after resolving, since a song's album may add entries beyond it.
    if (m_index + 1 >= m_playlist.entries.size())
        throw MizzError(QStringLiteral("There is no next track in the queue."));
    m_request = Request::play;
    setIndex(m_index + 1);
    co_await startCurrent(generation);
}

QCoro::Task<void> MediaMusicPlayer::skipToPreviousEntry() {
    if (m_playlist.entries.isEmpty()) throw MizzError(QStringLiteral("There is nothing queued to play."));
    const quint64 generation = nextGeneration();
    QPointer<MediaMusicPlayer> self(this);
    if (!co_await resolveQueue(generation) || !self) co_return;
    m_request = Request::play;
    if (m_index > 0)
        setIndex(m_index - 1);
    else if (m_player)
        m_player->setPosition(0); // at the first entry: from its beginning again
    co_await startCurrent(generation);
}

void MediaMusicPlayer::runInBackground(QCoro::Task<void> command) {
    reportingFailure(QPointer<MediaMusicPlayer>(this), std::move(command));
}

QCoro::Task<void> MediaMusicPlayer::startCurrent(quint64 generation) {
    const QUrl url = m_playlist.entries.at(m_index).url;
    // Local files are checked before the player is touched, so a missing file fails with a plain
    // message instead of a pipeline error.
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile())
            throw MizzError(QStringLiteral("The file ") + quoted(url.toLocalFile()) +
                            QStringLiteral(" is no longer there."));
        if (!file.isReadable())
            throw MizzError(QStringLiteral("The file ") + quoted(url.toLocalFile()) +
                            QStringLiteral(" cannot be read."));
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        if (m_player) m_player->stop();
        setState(State::stopped);
        throw MizzError(QStringLiteral("There is no audio output to play on: no sound device was found."));
    }

    QMediaPlayer &p = player();
    // The output follows whatever device is the default at each start.
    if (m_output->device() != device) m_output->setDevice(device);
    // A paused player on the same source resumes from its position; otherwise the source is
    // reloaded when it differs or the pipeline shows an error.
    const bool resuming = m_state == State::paused && p.source() == url;
    if (!resuming &&
        (p.source() != url || p.mediaStatus() == QMediaPlayer::InvalidMedia || p.error() != QMediaPlayer::NoError)) {
        p.setSource(QUrl()); // a pipeline that failed starts afresh
        p.setSource(url);
    }

    QPointer<MediaMusicPlayer> self(this);
    // Each start gets its own token, which finishStart cancels.
    m_startTimer = CancellationToken();
    // The lambda runs when awaited: it stores resume, starts the timeout sleep, calls play and
    // checks at once, since the player may already be playing.
    CallbackAwaitable<StartOutcome> started([this, &p](std::function<void(StartOutcome)> resume) {
        m_startResume = resume;
        [](CancellationToken timer, std::function<void(StartOutcome)> timedOut) -> QCoro::Task<> {
            // A timeout resumes through resume directly, so m_startResume is still set afterwards,
            // which is why the failure path below clears it.
            if (co_await Clock::system().sleep(startTimeout, timer)) timedOut({StartOutcome::Kind::timedOut, {}});
        }(m_startTimer, resume);
        p.play();
        // Not signalled: an EndOfMedia left from before play() must not count as a start.
        checkStart(false);
    });
    const StartOutcome outcome = co_await started;
    // Superseded starts and those whose generation moved on end quietly; the newer command owns
    // the state now.
    if (!self || outcome.kind == StartOutcome::Kind::superseded || generation != m_generation) co_return;
    if (outcome.kind == StartOutcome::Kind::started) {
        setState(State::playing);
        // A track shorter than the wait has already ended: go on as if it had just now.
        if (p.mediaStatus() == QMediaPlayer::EndOfMedia) onEndOfMedia();
        co_return;
    }
    m_startResume = nullptr;
    setState(State::stopped);
    // Retired so late errors from the failed pipeline never reach the next start.
    retirePlayer();
    if (outcome.kind == StartOutcome::Kind::timedOut)
        throw MizzError((Playlist::isStream(url) ? QStringLiteral("The stream ") : QStringLiteral("The file ")) +
                        quoted(shownName(url)) + QStringLiteral(" did not start playing within ") +
                        QString::number(startTimeout.count() / 1000) + QStringLiteral(" seconds."));
    throw MizzError(startFailure(url, QMediaPlayer::Error(outcome.error), outcome.detail));
}

// Playing means Qt Multimedia has the music buffered and running, or a stream buffering.
// `signalled`: the player has moved since play(), so the end of a short file counts too.
void MediaMusicPlayer::checkStart(bool signalled) {
    // Nothing to do when no start is waiting or no player exists.
    if (!m_startResume || !m_player) return;
    const auto status = m_player->mediaStatus();
    // Invalid media fails the start with Qt's error, whatever the playback state.
    if (status == QMediaPlayer::InvalidMedia) {
        finishStart({StartOutcome::Kind::failed, m_player->errorString(), int(m_player->error())});
        return;
    }
    if (m_player->playbackState() != QMediaPlayer::PlayingState) return;
    const bool stream = Playlist::isStream(m_player->source());
    // A file counts once buffered; a stream already counts while buffering or stalled.
    if (status == QMediaPlayer::BufferedMedia || (signalled && status == QMediaPlayer::EndOfMedia) ||
        (stream && (status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia)))
        finishStart({StartOutcome::Kind::started, {}});
}

void MediaMusicPlayer::finishStart(StartOutcome outcome) {
    // exchange clears m_startResume before resuming, so a second outcome, say an error after a
    // success, finds nothing to resume.
    if (auto resume = std::exchange(m_startResume, nullptr)) {
        m_startTimer.cancel();
        resume(std::move(outcome));
    }
}

void MediaMusicPlayer::onPlayerError(int error, const QString &text) {
    if (m_startResume) {
        // During a start the error becomes the start's outcome, which startCurrent throws.
        finishStart({StartOutcome::Kind::failed, text, error});
        return;
    }
    // Errors after a stop, or with no player, are ignored.
    if (m_state == State::stopped || !m_player) return;
    // A stream that drops or a file that breaks off: stop cleanly and say so.
    const QUrl url = m_player->source();
    // A new generation ends any command in progress before the player is retired.
    nextGeneration();
    setState(State::stopped);
    retirePlayer();
    Q_EMIT playbackFailed(QStringLiteral("The music stopped: ") + quoted(shownName(url)) +
                          QStringLiteral(" could not be played further") + because(text));
}

void MediaMusicPlayer::onEndOfMedia() {
    // Only a playing queue moves on; a paused or stopped one ignores a late end.
    if (m_state != State::playing) return;
    // Songs move to the next entry under a fresh generation, started without a caller so failures
    // come out as playbackFailed; stations and the last song stop.
    if (!m_playlist.isStation && m_index + 1 < m_playlist.entries.size()) {
        const quint64 generation = nextGeneration();
        setIndex(m_index + 1);
        runInBackground(startCurrent(generation));
        return;
    }
    setState(State::stopped);
    // The end of a station's stream is reported; the end of the last song is not.
    if (m_player && Playlist::isStream(m_player->source()))
        Q_EMIT playbackFailed(QStringLiteral("The station ") + quoted(m_playlist.name) +
                              QStringLiteral(" stopped playing."));
}

// ---- the platform's music tool

std::shared_ptr<AppleMusicTool> makePlatformMusicTool(std::shared_ptr<MediaMusicPlayer> player,
                                                      std::shared_ptr<AppSettings> settings) {
    // The player and library share one settings object, so both read the same folder and
    // permission.
    settings = AppSettings::orStandard(std::move(settings));
    if (!player) player = std::make_shared<MediaMusicPlayer>(settings);
    return std::make_shared<PlayerMusicTool>(std::make_shared<FolderMusicLibrary>(QString(), QString(), settings),
                                             std::move(player));
}

MusicAuthorizationStatus platformMusicAuthorizationStatus(std::shared_ptr<AppSettings> settings) {
    // A temporary library, made only to read the stored answer.
    return FolderMusicLibrary(QString(), QString(), std::move(settings)).authorizationStatus();
}

QCoro::Task<bool> askMusicAccessAgain(std::shared_ptr<AppSettings> settings) {
    settings = AppSettings::orStandard(std::move(settings));
    // Clearing the stored answer makes requestAuthorization prompt again; a dismissal leaves it
    // cleared and gives false.
    settings->setMusicAuthorization(std::nullopt);
    FolderMusicLibrary library(QString(), QString(), settings);
    co_return co_await library.requestAuthorization() == MusicAuthorizationStatus::authorized;
}
