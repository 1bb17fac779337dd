#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

class AlertPresenter;
class MemoryStore;

// "Dodav remembers N items": where the memories live, "Show Memories…" (the memory window),
// and "Forget Everything" behind a confirmation that names what goes.
class MemoryDialog : public QObject {
    Q_OBJECT
public:
    // `forgetConversation` clears what the engine keeps of the conversation; `alerts` asks the
    // questions (null: the shared presenter).
    MemoryDialog(std::shared_ptr<MemoryStore> memory, std::function<void()> forgetConversation,
                 AlertPresenter *alerts = nullptr, QObject *parent = nullptr);

    // Tells whether everything was forgotten.
    QCoro::Task<bool> show();

Q_SIGNALS:
    // "Show Memories…" was chosen.
    void showMemoriesRequested();

private:
    std::shared_ptr<MemoryStore> m_memory;
    std::function<void()> m_forgetConversation;
    AlertPresenter *m_alerts;
};
