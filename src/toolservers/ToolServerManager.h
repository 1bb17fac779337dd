#pragma once

#include "platform/Cancellation.h"
#include "toolservers/ToolServer.h"
#include "toolservers/ToolServerConfig.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class AlertPresenter;
class AppSettings;
class Clock;
class HttpClient;
class ToolRegistry;

// The user's choices about tool servers, kept in AppSettings.
struct ToolServerChoices {
    QSet<QString> serversOff;
    QMap<QString, QSet<QString>> toolsOff;
    QSet<QString> alwaysAllowed;                    // servers whose tools run without asking
    QMap<QString, QSet<QString>> alwaysAllowedTools; // destructive tools allowed one by one

    static ToolServerChoices decode(const QByteArray &json);
    QByteArray encode() const;
    bool isToolOn(const QString &server, const QString &tool) const {
        return !toolsOff.value(server).contains(tool);
    }
};

// Runs the servers of the tool-server file, offers their tools to the model through the
// engine's registry and asks the user before a server's tool runs.
class ToolServerManager : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<AppSettings> settings;
        ToolRegistry *registry = nullptr;
        std::shared_ptr<HttpClient> http;     // null: the app's client
        Clock *clock = nullptr;               // null: the system clock
        AlertPresenter *alerts = nullptr;     // null: the app's presenter
        QString configPath;                   // empty: ToolServerConfigFile::defaultPath()
        ToolServerLimits limits;
    };

    explicit ToolServerManager(Dependencies dependencies, QObject *parent = nullptr);
    // Every server's process ends with it.
    ~ToolServerManager() override;

    // Reads the file again: servers that left or changed are stopped, new ones started. A
    // file that cannot be used is reported and leaves the servers as they are.
    void reload();
    QString configPath() const { return m_configPath; }
    QString configError() const { return m_configError; }
    QStringList configWarnings() const { return m_configWarnings; }

    QList<ToolServer *> servers() const;
    ToolServer *server(const QString &name) const;
    ToolServerChoices choices() const;
    void setServerOn(const QString &server, bool on);
    void setToolOn(const QString &server, const QString &tool, bool on);
    // "Always Allow" withdrawn: the server's tools ask again.
    void withdrawAlwaysAllow(const QString &server);
    // The name the model knows a tool by; empty when it is not offered.
    QString offeredName(const QString &server, const QString &tool) const;

    // Asks for consent when needed, runs the call and puts the result into words. Never throws.
    QCoro::Task<QString> run(QString server, QString tool, QJsonObject arguments, CancellationToken stop);

Q_SIGNALS:
    // A server's state or tools, the file or the choices changed.
    void changed();

private:
    void startIfOn(ToolServer *server);
    void syncRegistry();
    void storeChoices(const ToolServerChoices &choices);
    QCoro::Task<bool> consent(QString server, QString tool, bool destructive, QJsonObject arguments);

    std::shared_ptr<AppSettings> m_settings;
    ToolRegistry *m_registry;
    std::shared_ptr<HttpClient> m_http;
    Clock *m_clock;
    AlertPresenter *m_alerts;
    QString m_configPath;
    ToolServerLimits m_limits;
    QString m_configError;
    QStringList m_configWarnings;
    std::vector<std::unique_ptr<ToolServer>> m_servers;
    QMap<QString, std::pair<QString, QString>> m_offered; // registry name → (server, tool)
    QSet<QString> m_allowedThisRun;
};
