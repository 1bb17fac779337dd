/*
 * Builds the music tool's error texts, converts authorization statuses to and from their raw
 * names, and implements PlayerMusicTool over a library and a player. perform checks access, asking
 * once if needed, and then compares the action word with fixed names. A play with a query searches
 * the library and queues a station or a song before starting playback.
 */
#include "integrations/AppleMusicTool.h"

#include "platform/Wording.h"
#include "integrations/MusicService.h"

#include <QList>
#include <utility>

AppleMusicTool::MusicError AppleMusicTool::MusicError::noMatch(const QString &query) {
    return MusicError(
        Wording::pick(u"Apple Music could not find a match for “", u"The music player could not find a match for “") +
        query + QStringLiteral("”."));
}

AppleMusicTool::MusicError AppleMusicTool::MusicError::denied() {
    return MusicError(Wording::pick(u"Apple Music access was not granted.", u"Music access was not granted."));
}

AppleMusicTool::MusicError AppleMusicTool::MusicError::unavailable() {
    return MusicError(
        Wording::pick(u"Apple Music playback is unavailable for this account.", u"The music player cannot do that."));
}

namespace {
// One function-local table serves both conversions, so a status and its name stay paired in one
// place.
const QList<std::pair<MusicAuthorizationStatus, QString>> &authorizationNames() {
    static const QList<std::pair<MusicAuthorizationStatus, QString>> names{
        {MusicAuthorizationStatus::notDetermined, QStringLiteral("notDetermined")},
        {MusicAuthorizationStatus::denied, QStringLiteral("denied")},
        {MusicAuthorizationStatus::restricted, QStringLiteral("restricted")},
        {MusicAuthorizationStatus::authorized, QStringLiteral("authorized")},
    };
    return names;
}

// The check is case-folded and matches substrings, so "Jazz Radio" and "stations" both count.
bool asksForStation(const QString &query) {
    const QString folded = query.toCaseFolded();
    return folded.contains(QStringLiteral("radio")) || folded.contains(QStringLiteral("station"));
}
} // namespace

// A status missing from the table yields an empty string.
QString musicAuthorizationRawValue(MusicAuthorizationStatus status) {
    for (const auto &[s, name] : authorizationNames())
        if (s == status) return name;
    return {};
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<MusicAuthorizationStatus> musicAuthorizationFromRawValue(const QString &raw) {
    for (const auto &[s, name] : authorizationNames())
        if (name == raw) return s;
    return std::nullopt;
}

PlayerMusicTool::PlayerMusicTool(std::shared_ptr<MusicLibrary> library, std::shared_ptr<MusicPlayer> player)
    : m_library(std::move(library)), m_player(std::move(player)) {}

QCoro::Task<bool> PlayerMusicTool::requestAccess() {
    co_return co_await m_library->requestAuthorization() == MusicAuthorizationStatus::authorized;
}

QCoro::Task<QString> PlayerMusicTool::perform(QString action, std::optional<QString> query) {
    // Access is requested only when the status is not already authorized; a refused request throws
    // denied.
    if (m_library->authorizationStatus() != MusicAuthorizationStatus::authorized && !co_await requestAccess())
        throw MusicError::denied();

    if (action == QLatin1String("pause")) {
        m_player->pause();
        co_return Wording::pick(u"Paused Apple Music.", u"Paused the music player.");
    }
    if (action == QLatin1String("resume")) {
        co_await m_player->play();
        co_return Wording::pick(u"Resumed Apple Music.", u"Resumed the music player.");
    }
    if (action == QLatin1String("next")) {
        co_await m_player->skipToNextEntry();
        co_return QStringLiteral("Skipped to the next track.");
    }
    if (action == QLatin1String("previous")) {
        co_await m_player->skipToPreviousEntry();
        co_return QStringLiteral("Went back to the previous track.");
    }
    // The action names are compared exactly, so "Play" or an empty action ends here with
    // unavailable.
    if (action != QLatin1String("play")) throw MusicError::unavailable();

    // A missing or blank query resumes whatever the player already has queued.
    if (!query || query->trimmed().isEmpty()) {
        co_await m_player->play();
        co_return Wording::pick(u"Started Apple Music.", u"Started the music player.");
    }
    const MusicSearchResult found = co_await m_library->search(*query, searchLimit);
    // For "lofi radio" with stations found, the first station is queued. Without such wording, the
    // first song wins. A query with stations but no songs still falls back to the first station,
    // and a query with neither throws noMatch.
    if (asksForStation(*query) && !found.stations.isEmpty()) {
        m_player->setQueue(found.stations.first());
    } else if (!found.songs.isEmpty()) {
        const MusicSong song = found.songs.first();
        m_player->setQueue(song);
        co_await m_player->play();
        // The song branch returns here, so the shared code below only handles stations.
        co_return QStringLiteral("Playing ") + song.title + QStringLiteral(" by ") + song.artistName +
            Wording::pick(u" on Apple Music.", u" in the music player.");
    } else if (!found.stations.isEmpty()) {
        m_player->setQueue(found.stations.first());
    } else {
        throw MusicError::noMatch(*query);
    }
    co_await m_player->play();
    // Both branches that reach here queued found.stations.first(), so this text names the queued
    // station.
    co_return QStringLiteral("Playing ") + found.stations.first().name +
        Wording::pick(u" on Apple Music.", u" in the music player.");
}
