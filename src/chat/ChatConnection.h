#pragma once

#include "providers/FirstRun.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

class ModelService;

// The chat's line to its brain: asks the chosen brain for its models at launch and again
// whenever the brain or the gateway key changes in the settings, and offers Ollama on this
// computer when nothing answers. Only the newest check reports, so the status never goes stale.
class ChatConnection : public QObject {
    Q_OBJECT
public:
    explicit ChatConnection(std::shared_ptr<ModelService> models, QObject *parent = nullptr);

    // How this launch chose its brain; the first check's status says so.
    void setFirstRun(FirstRun::Outcome outcome) { m_firstRun = outcome; }
    void check();
    // Looks for Ollama at the address in the settings; when it answers it becomes the brain,
    // saved as a first launch would, and is checked. `ollamaAbsent` otherwise.
    QCoro::Task<> useLocalOllama();

    // No server answered (or the request never left: no key).
    static bool isUnreachable(const std::exception &error);
    // The last check's status line in the interface's language now (it is shown again when
    // the language changes).
    QString status() const;

Q_SIGNALS:
    void checked(const QString &status, bool connected, bool unreachable);
    void ollamaAbsent();

private:
    QCoro::Task<> run(int generation);

    std::shared_ptr<ModelService> m_models;
    FirstRun::Outcome m_firstRun = FirstRun::Outcome::notFirstRun;
    int m_generation = 0;
    bool m_lookingForOllama = false;
    // The last check: how the launch chose, the model found, or the English error.
    FirstRun::Outcome m_checkedFirstRun = FirstRun::Outcome::notFirstRun;
    std::optional<QString> m_checkedModel;
    QString m_checkedError;
};
