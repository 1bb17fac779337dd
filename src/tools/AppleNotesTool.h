#pragma once

#include "platform/MizzError.h"

#include <QCoroTask>
#include <QString>

// Creates and updates notes for the assistant (Apple Notes on macOS, a Markdown folder on Linux).
class AppleNotesTool {
public:
    enum class UpdateMode { append, replace };
    class NotesError : public MizzError {
    public:
        using MizzError::MizzError;
    };

    virtual ~AppleNotesTool() = default;
    // Confirmation texts; failures throw a MizzError whose description the engine reports.
    virtual QCoro::Task<QString> create(QString title, QString body) = 0;
    virtual QCoro::Task<QString> update(QString title, QString body, UpdateMode mode) = 0;
};
