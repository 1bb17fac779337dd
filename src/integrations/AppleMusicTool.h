#pragma once

#include "model/MizzError.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class AppSettings;
class MediaMusicPlayer;

// Plays, pauses, resumes and skips music for the assistant.
class AppleMusicTool {
public:
    class MusicError : public MizzError {
    public:
        using MizzError::MizzError;
        static MusicError noMatch(const QString &query);
        static MusicError denied();
        static MusicError unavailable();
    };

    virtual ~AppleMusicTool() = default;
    // True only when access is now authorized (may ask the user).
    virtual QCoro::Task<bool> requestAccess() = 0;
    // A confirmation text; throws MusicError or a MizzError from the platform.
    virtual QCoro::Task<QString> perform(QString action, std::optional<QString> query) = 0;
};

// The music permission, as the platform reports it. Stored as its raw value on Linux.
enum class MusicAuthorizationStatus { notDetermined, denied, restricted, authorized };
QString musicAuthorizationRawValue(MusicAuthorizationStatus status);
std::optional<MusicAuthorizationStatus> musicAuthorizationFromRawValue(const QString &raw);

// The tool over the app's player and the music folder. The app makes the player once and hands
// it in, so the desktop's media controls drive the same one; null: a player of the tool's own.
// Null settings: the standard store's.
std::shared_ptr<AppleMusicTool> makePlatformMusicTool(std::shared_ptr<MediaMusicPlayer> player = nullptr,
                                                      std::shared_ptr<AppSettings> settings = nullptr);
// For the settings window: the stored permission, and a fresh question that forgets the
// earlier answer (true when access is authorized afterwards).
MusicAuthorizationStatus platformMusicAuthorizationStatus(std::shared_ptr<AppSettings> settings = nullptr);
QCoro::Task<bool> askMusicAccessAgain(std::shared_ptr<AppSettings> settings = nullptr);
