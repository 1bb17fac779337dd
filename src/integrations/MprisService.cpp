/*
 * Exposes the shared MediaMusicPlayer on the session bus through two adaptors attached to the
 * service object. The root adaptor gives fixed answers, and the Player adaptor forwards every read
 * and command to the player through MprisService::player(). The constructor connects the player's
 * stateChanged and entryChanged signals to announceChanges, but nothing is sent until publish
 * succeeds, because announceChanges returns early while m_bus is empty. The service keeps the last
 * property snapshot it sent, so each PropertiesChanged carries only the values that differ from
 * it.
 */
#include "integrations/MprisService.h"

#include "integrations/MediaMusicPlayer.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

const QString MprisService::serviceName = QStringLiteral("org.mpris.MediaPlayer2.mizzpet");
// publish registers the object at this path and announceChanges emits signals from it; the
// destructor unregisters both the path and the service name.
const QString MprisService::objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

namespace {
// Interface name placed first in every PropertiesChanged signal; it matches the Q_CLASSINFO of
// MprisPlayerAdaptor.
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
} // namespace

// org.mpris.MediaPlayer2: who the player is. The app has no window to raise and is not quit
// from the media panel.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The service is the adaptor's parent, so the adaptor lives and dies with it.
    explicit MprisRootAdaptor(MprisService *service) : QDBusAbstractAdaptor(service) {}
    bool canQuit() const { return false; }
    bool canRaise() const { return false; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Deziv era Vad"); }
    QString desktopEntry() const { return QStringLiteral("io.github.mizzpet.mizzpet"); }
    // Empty lists tell clients that no URI scheme or file type can be opened through the player.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public Q_SLOTS:
    // These slots exist because the interface declares them; with CanRaise and CanQuit false, they
    // do nothing.
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the controls and what is playing.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPlay)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    // Every property read is answered live on each bus query from the player or the service, not
    // from the announced snapshot.
    explicit MprisPlayerAdaptor(MprisService *service) : QDBusAbstractAdaptor(service), m_service(service) {}
    QString playbackStatus() const { return m_service->playbackStatus(); }
    // Rate is fixed at 1.0 and is also used for MinimumRate and MaximumRate, so clients see no
    // range to change; setRate ignores writes.
    double rate() const { return 1.0; }
    void setRate(double) {}
    QVariantMap metadata() const { return m_service->metadata(); }
    double volume() const { return 1.0; }
    void setVolume(double) {} // the system's mixer sets the loudness
    // MPRIS positions are in microseconds, so 2500 ms into a track is reported as 2500000.
    qlonglong position() const { return player().positionMs() * 1000; }
    bool canGoNext() const { return player().canGoNext(); }
    bool canGoPrevious() const { return player().canGoPrevious(); }
    // Play and pause are offered only while the player has a current entry; CanPause reads this
    // same method.
    bool canPlay() const { return player().currentEntry().has_value(); }
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public Q_SLOTS:
    // The bus call returns at once and the skip runs as a background task, so a failure comes out
    // of playbackFailed rather than as a D-Bus error reply.
    void Next() { player().runInBackground(player().skipToNextEntry()); }
    void Previous() { player().runInBackground(player().skipToPreviousEntry()); }
    void Pause() { player().pause(); }
    // Only a playing player is paused; stopped and paused both go through Play, which still checks
    // canPlay.
    void PlayPause() {
        if (player().state() == MediaMusicPlayer::State::playing)
            player().pause();
        else
            Play();
    }
    void Stop() { player().stop(); }
    void Play() {
        // Without a current entry this does nothing, so no play task is started with nothing
        // queued.
        if (canPlay()) player().runInBackground(player().play());
    }
    // CanSeek is false, so seeking, setting the position and opening a URI are accepted and
    // discarded.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &) {}

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    // The same shared player that the music tool uses, so commands from both sides act on one
    // queue.
    MediaMusicPlayer &player() const { return m_service->player(); }
    MprisService *m_service;
};

MprisService::MprisService(std::shared_ptr<MediaMusicPlayer> player, QObject *parent)
    : QObject(parent), m_player(std::move(player)) {
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    // Either signal can change several properties at once; announceChanges works out which ones
    // did.
    connect(m_player.get(), &MediaMusicPlayer::stateChanged, this, &MprisService::announceChanges);
    connect(m_player.get(), &MediaMusicPlayer::entryChanged, this, &MprisService::announceChanges);
}

MprisService::~MprisService() {
    // m_bus is set only by a successful publish, so nothing is unregistered if publishing never
    // happened or failed.
    if (m_bus) {
        m_bus->unregisterService(serviceName);
        m_bus->unregisterObject(objectPath);
    }
}

bool MprisService::publish(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors)) return false;
    // The object is registered before the name; if the name is taken, the object is removed again
    // so that a failed publish leaves nothing behind.
    if (!bus.registerService(serviceName)) {
        bus.unregisterObject(objectPath);
        return false;
    }
    m_bus = std::make_unique<QDBusConnection>(bus);
    // Takes the current values as already known, so the first announcement sends only what changes
    // after publishing.
    m_announced = playerProperties();
    return true;
}

QString MprisService::playbackStatus() const {
    switch (m_player->state()) {
    case MediaMusicPlayer::State::playing:
        return QStringLiteral("Playing");
    case MediaMusicPlayer::State::paused:
        return QStringLiteral("Paused");
    case MediaMusicPlayer::State::stopped:
        // Breaking out here makes stopped, and any other value, end at Stopped.
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const {
    const auto entry = m_player->currentEntry();
    // With nothing current, the only key is the NoTrack path that MPRIS reserves for "no track".
    if (!entry)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")))}};
    // The track id comes from entryNumber, which changes whenever another entry becomes current,
    // so clients see a new id for each entry; entry number 7 gives /io/github/mizzpet/track/7.
    QVariantMap map{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(
             QDBusObjectPath(QStringLiteral("/io/github/mizzpet/track/") + QString::number(m_player->entryNumber())))},
        {QStringLiteral("xesam:title"), entry->title},
        {QStringLiteral("xesam:url"), entry->url.toString()},
    };
    // MPRIS expects xesam:artist as a list, so the single artist is wrapped. An empty artist or
    // album is left out rather than sent blank.
    if (!entry->artist.isEmpty()) map.insert(QStringLiteral("xesam:artist"), QStringList{entry->artist});
    if (!entry->album.isEmpty()) map.insert(QStringLiteral("xesam:album"), entry->album);
    // The length is sent only when the player knows a positive duration, converted to
    // microseconds: 180000 ms becomes 180000000.
    if (m_player->durationMs() > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(m_player->durationMs()) * 1000);
    return map;
}

// Only these six properties are ever announced; Position and the fixed properties are not in the
// set, so their changes are never signalled.
QVariantMap MprisService::playerProperties() const {
    // CanPlay and CanPause share one value, as the adaptor's canPlay answers both.
    const bool canPlay = m_player->currentEntry().has_value();
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanGoNext"), m_player->canGoNext()},
        {QStringLiteral("CanGoPrevious"), m_player->canGoPrevious()},
        {QStringLiteral("CanPlay"), canPlay},
        {QStringLiteral("CanPause"), canPlay},
    };
}

void MprisService::announceChanges() {
    // Before a successful publish nothing is sent and the snapshot stays as it was.
    if (!m_bus) return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    // A key missing from the snapshot reads as an invalid QVariant and so counts as changed.
    // Metadata is compared as one whole map, so any change inside it resends the full map.
    for (auto it = now.begin(); it != now.end(); ++it)
        if (m_announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    // The snapshot is stored even when nothing differs, so the next call compares against the
    // current values.
    m_announced = now;
    if (changed.isEmpty()) return;
    // A standard Properties PropertiesChanged signal: interface name, changed values, and an empty
    // list of invalidated properties.
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << playerInterface << changed << QStringList();
    m_bus->send(signal);
}

#include "MprisService.moc"
