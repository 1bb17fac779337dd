#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

class MediaMusicPlayer;

// The app's player on the session bus as an MPRIS 2 player, so media keys, the desktop's
// media panel and playerctl control the cat's music. Commands from the bus go to the same
// player as the music tool's, so both always agree on what plays.
class MprisService : public QObject {
    Q_OBJECT
public:
    static const QString serviceName; // org.mpris.MediaPlayer2.mizzpet
    static const QString objectPath;  // /org/mpris/MediaPlayer2

    explicit MprisService(std::shared_ptr<MediaMusicPlayer> player, QObject *parent = nullptr);
    ~MprisService() override;

    // Registers on `bus`; false when there is no bus or the name is taken (the app then works
    // without desktop controls).
    bool publish(QDBusConnection bus);

    MediaMusicPlayer &player() const { return *m_player; }
    QString playbackStatus() const;
    QVariantMap metadata() const;

private:
    // Sends PropertiesChanged with what differs from what the bus was last told.
    void announceChanges();
    QVariantMap playerProperties() const;

    std::shared_ptr<MediaMusicPlayer> m_player;
    std::unique_ptr<QDBusConnection> m_bus;
    QVariantMap m_announced;
};
