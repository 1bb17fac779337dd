#pragma once

#include "platform/MizzError.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Plays, pauses, resumes and skips music for the assistant.
class AppleMusicTool {
public:
    class MusicError : public MizzError {
    public:
        using MizzError::MizzError;
    };

    virtual ~AppleMusicTool() = default;
    // True only when access is now authorized (may ask the user).
    virtual QCoro::Task<bool> requestAccess() = 0;
    // A confirmation text; throws MusicError or a MizzError from the platform.
    virtual QCoro::Task<QString> perform(QString action, std::optional<QString> query) = 0;
};
