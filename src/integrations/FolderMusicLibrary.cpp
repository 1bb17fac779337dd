/*
 * Turns a music folder into a searchable catalogue, behind a one-time consent answer stored in
 * AppSettings. A search first asks the shared State for an index of the current folder refreshed
 * within refreshAfter. Otherwise it starts or joins a MusicIndex::refresh on a worker thread,
 * stores that index and the search's start time back in State, and then runs the search itself on
 * another worker. readSong and readStation turn single files into a song or a station; readStation
 * reads .pls File lines, or m3u-style lines with an optional #PLAYLIST: name.
 */
#include "integrations/FolderMusicLibrary.h"

#include "config/AppSettings.h"

#include "integrations/Consent.h"
#include "integrations/MusicIndex.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Playlists larger than this are refused before reading, so a big file mistaken for a playlist is
// never loaded into memory.
constexpr qint64 maximumPlaylistBytes = 1024 * 1024;

// Strict UTF-8 first; on any invalid byte the whole file is read as Latin-1, which accepts every
// byte, so decoding always yields text.
QString decodeText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// A playlist entry: a web stream, or a local file (relative to the playlist).
std::optional<QUrl> entryUrl(const QString &entry, const QDir &base) {
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // The scheme needs a letter and at least one more character before the colon, so a drive path
    // like C:\song.mp3 (one letter) is taken as a relative file, not a URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(trimmed).hasMatch()) {
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        const QString scheme = url.scheme().toLower();
        // Only http and https streams and local file URLs are kept; any other scheme drops the
        // entry.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return url;
        if (scheme == QLatin1String("file") && url.isLocalFile()) return url;
        return std::nullopt;
    }
    // Relative entries resolve against the playlist's folder and cleanPath folds "..", so
    // "../a.mp3" in /music/lists/x.m3u becomes /music/a.mp3.
    return QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(trimmed)));
}

// A free function so QtConcurrent::run can take the index by shared pointer, which keeps it alive
// while the worker searches.
MusicSearchResult searchIndex(const std::shared_ptr<const MusicIndex> &index, const QString &term, int limit) {
    return index->search(term, limit);
}

} // namespace

FolderMusicLibrary::FolderMusicLibrary(QString folder, QString cachePath, std::shared_ptr<AppSettings> settings)
    : m_folder(std::move(folder)), m_cachePath(std::move(cachePath)),
      m_settings(AppSettings::orStandard(std::move(settings))) {}

FolderMusicLibrary::~FolderMusicLibrary() = default;

QString FolderMusicLibrary::configuredFolder(const AppSettings &settings) {
    if (const auto configured = AppSettings::resolvedFolder(settings.musicFolder())) return *configured;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // When the platform reports no music location, falls back to ~/Music.
    return music.isEmpty() ? QDir::homePath() + QStringLiteral("/Music") : music;
}

QString FolderMusicLibrary::folder() const { return m_folder.isEmpty() ? configuredFolder(*m_settings) : m_folder; }

MusicAuthorizationStatus FolderMusicLibrary::authorizationStatus() const {
    const auto raw = m_settings->musicAuthorization();
    // No stored answer, and one that no longer parses as a status, both read as notDetermined, so
    // the prompt is shown again.
    if (!raw) return MusicAuthorizationStatus::notDetermined;
    return musicAuthorizationFromRawValue(*raw).value_or(MusicAuthorizationStatus::notDetermined);
}

QCoro::Task<MusicAuthorizationStatus> FolderMusicLibrary::requestAuthorization() {
    // Like the system prompt, the question is asked once; later requests read the answer.
    if (authorizationStatus() != MusicAuthorizationStatus::notDetermined) co_return authorizationStatus();
    const QString where = QDir::toNativeSeparators(folder());
    const std::optional<bool> allowed =
        co_await askConsent(QCoreApplication::translate("Consent", "Allow Dodav to play your music?"),
                            QCoreApplication::translate("Consent", "Dodav searches the songs and playlists in “%1” and "
                                                                   "plays them in the app when you ask her to.")
                                .arg(where));
    // A dismissed prompt stores nothing, so the next request asks again.
    if (!allowed) co_return MusicAuthorizationStatus::notDetermined;
    const auto status = *allowed ? MusicAuthorizationStatus::authorized : MusicAuthorizationStatus::denied;
    m_settings->setMusicAuthorization(musicAuthorizationRawValue(status));
    co_return status;
}

std::optional<MusicSong> FolderMusicLibrary::readSong(const QString &path) {
    const MusicIndex::Track track = MusicIndex::readTrack(path);
    // Always yields a song: title and artist are whatever MusicIndex::readTrack found, and the URL
    // is made absolute.
    return MusicSong{track.title, track.artist, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())};
}

std::optional<MusicStation> FolderMusicLibrary::readStation(const QString &path) {
    const QFileInfo info(path);
    QFile file(path);
    // Size is checked before opening; an oversized file and an unreadable one both give no
    // station.
    if (info.size() > maximumPlaylistBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QStringList lines = decodeText(file.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const QDir base = info.absoluteDir();
    MusicStation station;
    // completeBaseName drops only the last suffix, so "Late Jazz.m3u" is named "Late Jazz" unless
    // an m3u #PLAYLIST: line names it.
    station.name = info.completeBaseName();
    // Any suffix other than .pls, in any letter case, is read as an m3u-style list.
    if (info.suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0) {
        for (const QString &line : lines) {
            static const QRegularExpression fileLine(QStringLiteral("^\\s*File\\d+\\s*=(.*)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            const auto m = fileLine.match(line);
            if (!m.hasMatch()) continue;
            if (auto url = entryUrl(m.captured(1), base)) station.entries.append(*url);
        }
    } else {
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("#PLAYLIST:"))) {
                // 10 is the length of "#PLAYLIST:"; an empty name keeps the file-name default.
                const QString name = line.mid(10).trimmed();
                if (!name.isEmpty()) station.name = name;
                continue;
            }
            // Every other # line, such as #EXTINF, is skipped.
            if (line.startsWith(QLatin1Char('#'))) continue;
            if (auto url = entryUrl(line, base)) station.entries.append(*url);
        }
    }
    // A playlist whose entries all failed entryUrl gives no station.
    if (station.entries.isEmpty()) return std::nullopt;
    return station;
}

MusicSearchResult FolderMusicLibrary::searchFolder(const QString &folder, const QString &term, int limit) {
    // Builds a new index on the calling thread every time; nothing is read from or stored in
    // State.
    return MusicIndex::scan(folder)->search(term, limit);
}

std::shared_ptr<const MusicIndex> FolderMusicLibrary::index() const { return m_state->index; }

std::shared_ptr<const MusicIndex> FolderMusicLibrary::State::freshIndex(const QString &folder,
                                                                        const QDateTime &now) const {
    // An index built for another folder never counts, for instance after the folder setting
    // changed.
    if (!index || index->folder() != folder) return nullptr;
    const qint64 age = refreshed.msecsTo(now);
    // A negative age means the clock went back since the refresh, and it counts as stale. With
    // refreshAfter at 10 seconds, a refresh stamped 12:00:00 serves searches until 12:00:09.999.
    return age >= 0 && age < refreshAfter.count() ? index : nullptr;
}

QFuture<std::shared_ptr<const MusicIndex>> FolderMusicLibrary::State::refresh(const QString &folder,
                                                                              const QString &cachePath) {
    // One refresh at a time; searches that arrive meanwhile wait for the same one.
    if (!refreshing || refreshing->isFinished() || refreshingFolder != folder) {
        // The old index goes to MusicIndex::refresh only when it is for the same folder.
        auto previous = index && index->folder() == folder ? index : nullptr;
        refreshing = QtConcurrent::run(&MusicIndex::refresh, folder, std::move(previous), cachePath);
        refreshingFolder = folder;
    }
    return *refreshing;
}

QCoro::Task<MusicSearchResult> FolderMusicLibrary::search(QString term, int limit) {
    // Copies, not members: the library may be gone when the worker answers. No early co_return
    // and no temporaries inside co_await: GCC 12 destroys some of those twice.
    const std::shared_ptr<State> state = m_state;
    const QString root = folder();
    const QDateTime now = Clock::system().now();
    std::shared_ptr<const MusicIndex> index = state->freshIndex(root, now);
    if (!index) {
        const QFuture<std::shared_ptr<const MusicIndex>> refreshing =
            state->refresh(root, m_cachePath.isEmpty() ? MusicIndex::defaultCachePath() : m_cachePath);
        index = co_await refreshing;
        // Each search that awaited the same future writes the same index back; refreshed is this
        // search's start time, not when the refresh finished.
        state->index = index;
        state->refreshed = now;
    }
    // The search also runs on a worker, holding the index by shared pointer until it answers.
    const QFuture<MusicSearchResult> found = QtConcurrent::run(&searchIndex, index, std::move(term), limit);
    co_return co_await found;
}
