#pragma once

#include "model/MizzError.h"

#include <QCoroTask>
#include <QString>
#include <memory>

class AppSettings;

// Creates and updates notes for the assistant (Apple Notes on macOS, a Markdown folder on Linux).
class AppleNotesTool {
public:
    enum class UpdateMode { append, replace };
    class NotesError : public MizzError {
    public:
        using MizzError::MizzError;
        NotesError(QString description, int code) : MizzError(std::move(description)), m_code(code) {}
        int code() const { return m_code; } // the script's exit status

    private:
        int m_code = 0;
    };

    virtual ~AppleNotesTool() = default;
    // Confirmation texts; failures throw a MizzError whose description the engine reports.
    virtual QCoro::Task<QString> create(QString title, QString body) = 0;
    virtual QCoro::Task<QString> update(QString title, QString body, UpdateMode mode) = 0;

    static QString rawValue(UpdateMode mode); // "append", "replace"
};

// Notes through `osascript` on macOS, the Markdown notes folder elsewhere.
// Null settings: the standard store's.
std::shared_ptr<AppleNotesTool> makePlatformNotesTool(std::shared_ptr<AppSettings> settings = nullptr);
