/*
 * Keeps a running ToolServer for each entry of the tool-server config file, publishes the tools of
 * ready servers into a ToolRegistry under names that don't collide, and puts a consent dialog in
 * front of each call. The user's choices (servers or tools switched off, standing permissions) are
 * stored as compact JSON in AppSettings and decoded afresh by choices() on every use. Each mutator
 * therefore reads, edits and stores the choices, then calls syncRegistry and emits changed. Every
 * server's changed signal also triggers syncRegistry, which keeps m_offered (registry name →
 * server and tool) matched to what is registered. run() is the entry point from ToolServerTool: it
 * looks up the tool's destructive flag, awaits consent, then awaits the server's call.
 */
#include "toolservers/ToolServerManager.h"

#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "toolservers/ToolServerTool.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {
// A value that is not an array yields an empty set, and array items that are not strings are
// inserted as empty strings.
QSet<QString> stringSet(const QJsonValue &value) {
    QSet<QString> out;
    for (const QJsonValue item : value.toArray()) out.insert(item.toString());
    return out;
}

// Sorting makes the stored JSON independent of QSet's iteration order, so equal choices encode to
// equal bytes.
QJsonArray sortedArray(const QSet<QString> &set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return QJsonArray::fromStringList(list);
}

// Input that is not an object gives an empty map, and each value goes through stringSet with that
// function's rules.
QMap<QString, QSet<QString>> setMap(const QJsonValue &value) {
    QMap<QString, QSet<QString>> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) out.insert(it.key(), stringSet(*it));
    return out;
}

// Keys whose set is empty are left out, so switching a server's last tool back on removes the
// server's key from the stored JSON.
QJsonObject mapObject(const QMap<QString, QSet<QString>> &map) {
    QJsonObject out;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (!it->isEmpty()) out.insert(it.key(), sortedArray(*it));
    return out;
}

// Arguments as the user reads them in the question; a long text is cut.
QString shownArguments(const QJsonObject &arguments) {
    if (arguments.isEmpty()) return QCoreApplication::translate("ToolServerManager", "No arguments.");
    QString text = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Indented)).trimmed();
    // The limit counts QString characters: a 2000-character dump keeps its first 1500 characters
    // and gains a final ellipsis line.
    if (text.size() > 1500) text = text.left(1500) + QStringLiteral("\n…");
    return text;
}
} // namespace

ToolServerChoices ToolServerChoices::decode(const QByteArray &json) {
    // Unparseable input or a top level that is not an object gives an empty object, so every field
    // decodes empty: all servers and tools on, and nothing pre-allowed.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    ToolServerChoices out;
    out.serversOff = stringSet(object.value(QLatin1String("serversOff")));
    out.toolsOff = setMap(object.value(QLatin1String("toolsOff")));
    out.alwaysAllowed = stringSet(object.value(QLatin1String("alwaysAllowed")));
    out.alwaysAllowedTools = setMap(object.value(QLatin1String("alwaysAllowedTools")));
    return out;
}

QByteArray ToolServerChoices::encode() const {
    const QJsonObject object{{QStringLiteral("serversOff"), sortedArray(serversOff)},
                             {QStringLiteral("toolsOff"), mapObject(toolsOff)},
                             {QStringLiteral("alwaysAllowed"), sortedArray(alwaysAllowed)},
                             {QStringLiteral("alwaysAllowedTools"), mapObject(alwaysAllowedTools)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The registry is kept as given and may stay null; syncRegistry then does nothing and no tool is
// published.
ToolServerManager::ToolServerManager(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_settings(AppSettings::orStandard(std::move(dependencies.settings))),
      m_registry(dependencies.registry),
      m_http(dependencies.http ? std::move(dependencies.http) : QtHttpClient::shared()),
      m_clock(dependencies.clock ? dependencies.clock : &Clock::system()),
      m_alerts(dependencies.alerts ? dependencies.alerts : &AlertPresenter::shared()),
      m_configPath(dependencies.configPath.isEmpty() ? ToolServerConfigFile::defaultPath() : dependencies.configPath),
      m_limits(dependencies.limits) {}

ToolServerManager::~ToolServerManager() {
    // Removes every name this manager published, so no registry entry outlives the manager it
    // would call back into.
    if (m_registry)
        for (const QString &name : m_offered.keys()) m_registry->remove(name);
    m_servers.clear(); // each transport ends its process group
}

QList<ToolServer *> ToolServerManager::servers() const {
    QList<ToolServer *> out;
    for (const auto &server : m_servers) out.append(server.get());
    return out;
}

// Linear search by name; returns null when no server has that name, which run() reports as "not
// configured".
ToolServer *ToolServerManager::server(const QString &name) const {
    for (const auto &server : m_servers)
        if (server->name() == name) return server.get();
    return nullptr;
}

// Decoded from settings on each call, so callers see what a mutator last stored; no copy is
// cached.
ToolServerChoices ToolServerManager::choices() const { return ToolServerChoices::decode(m_settings->toolServerChoices()); }

void ToolServerManager::storeChoices(const ToolServerChoices &choices) {
    m_settings->setToolServerChoices(choices.encode());
}

void ToolServerManager::reload() {
    const ToolServerConfigFile file = ToolServerConfigFile::read(m_configPath);
    m_configError = file.error;
    m_configWarnings = file.warnings;
    // When the file can't be used, the current servers keep running untouched; only the error text
    // and warnings are updated and announced.
    if (!file.error.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    // Servers whose entry is unchanged keep running.
    std::erase_if(m_servers, [&](const std::unique_ptr<ToolServer> &server) {
        // Drops, and so destroys, every server whose config equals no entry in the file; a name
        // whose entry changed is dropped here and recreated below.
        return !file.servers.contains(server->config());
    });
    std::vector<std::unique_ptr<ToolServer>> next;
    for (const ToolServerConfig &config : file.servers) {
        // Survivors all have an identical entry, so matching by name is enough; moving them into
        // `next` puts the list in the file's order.
        auto same = std::find_if(m_servers.begin(), m_servers.end(),
                                 [&](const auto &server) { return server->name() == config.name; });
        if (same != m_servers.end()) {
            next.push_back(std::move(*same));
            continue;
        }
        auto server = std::make_unique<ToolServer>(config, m_http, m_clock, m_limits);
        // With `this` as the context object, the connection ends when either side is destroyed;
        // any change of a server's state or tools republishes the tools.
        connect(server.get(), &ToolServer::changed, this, [this] {
            syncRegistry();
            Q_EMIT changed();
        });
        next.push_back(std::move(server));
    }
    m_servers = std::move(next);
    // Runs for kept servers too, because the serversOff choice may have changed since they
    // started.
    for (const auto &server : m_servers) startIfOn(server.get());
    syncRegistry();
    Q_EMIT changed();
}

void ToolServerManager::startIfOn(ToolServer *server) {
    // A server runs only when the file enables it and the user has not switched it off; otherwise
    // it is stopped unless it is already off.
    if (server->config().enabled && !choices().serversOff.contains(server->name()))
        server->start();
    else if (server->state() != ToolServer::State::off)
        server->stop();
}

void ToolServerManager::syncRegistry() {
    if (!m_registry) return;
    const ToolServerChoices chosen = choices();
    // Names registered by others (absent from m_offered) are reserved so no server tool takes a
    // built-in tool's name; this manager's own names are freed and handed out again in m_servers
    // order.
    QSet<QString> taken;
    for (const QString &name : m_registry->names())
        if (!m_offered.contains(name)) taken.insert(name);
    std::vector<std::unique_ptr<ToolServerTool>> tools;
    QMap<QString, std::pair<QString, QString>> offered;
    for (const auto &server : m_servers) {
        // Only ready servers contribute; a server that is starting or has failed loses its names
        // in the removal loop below.
        if (server->state() != ToolServer::State::ready) continue;
        for (const McpToolInfo &info : server->tools()) {
            if (!chosen.isToolOn(server->name(), info.name)) continue;
            // Example: servers "a b" and "a_b" both exposing "search" both map to "a_b__search";
            // the second gets "a_b__search_2" because the first was added to taken.
            const QString name = safeToolName(server->name(), info.name, taken);
            taken.insert(name);
            offered.insert(name, {server->name(), info.name});
            tools.push_back(std::make_unique<ToolServerTool>(this, name, server->name(), info));
        }
    }
    // Only names no longer offered are removed; names still offered receive a freshly built
    // ToolServerTool through add.
    for (const QString &name : m_offered.keys())
        if (!offered.contains(name)) m_registry->remove(name);
    m_offered = offered;
    for (auto &tool : tools) m_registry->add(std::move(tool));
}

QString ToolServerManager::offeredName(const QString &server, const QString &tool) const {
    // Reverse lookup by value, linear in the number of offered tools; an empty QString when the
    // pair is not offered.
    for (auto it = m_offered.begin(); it != m_offered.end(); ++it)
        if (it->first == server && it->second == tool) return it.key();
    return {};
}

void ToolServerManager::setServerOn(const QString &name, bool on) {
    ToolServerChoices chosen = choices();
    if (on)
        chosen.serversOff.remove(name);
    else
        chosen.serversOff.insert(name);
    storeChoices(chosen);
    // Only that server is started or stopped; an unknown name is still recorded, so a server of
    // that name added later starts switched off.
    if (ToolServer *s = server(name)) startIfOn(s);
    syncRegistry();
    Q_EMIT changed();
}

void ToolServerManager::setToolOn(const QString &server, const QString &tool, bool on) {
    // operator[] creates an empty entry for a server not yet listed; encode leaves it out again
    // while it stays empty.
    ToolServerChoices chosen = choices();
    if (on)
        chosen.toolsOff[server].remove(tool);
    else
        chosen.toolsOff[server].insert(tool);
    storeChoices(chosen);
    syncRegistry();
    Q_EMIT changed();
}

void ToolServerManager::withdrawAlwaysAllow(const QString &server) {
    ToolServerChoices chosen = choices();
    // Clears both the server-wide permission and every per-tool permission for destructive tools,
    // along with the Allow Once allowance held for this run.
    chosen.alwaysAllowed.remove(server);
    chosen.alwaysAllowedTools.remove(server);
    storeChoices(chosen);
    m_allowedThisRun.remove(server);
    Q_EMIT changed();
}

QCoro::Task<bool> ToolServerManager::consent(QString server, QString tool, bool destructive, QJsonObject arguments) {
    const ToolServerChoices chosen = choices();
    // A destructive tool passes only with its own per-tool Always Allow; other tools pass with the
    // server's Always Allow or an earlier Allow Once in this run. An Allow Once on a destructive
    // tool therefore asks again next time.
    if (destructive ? chosen.alwaysAllowedTools.value(server).contains(tool)
                    : chosen.alwaysAllowed.contains(server) || m_allowedThisRun.contains(server))
        co_return true;
    // Detects after the await whether the manager was destroyed while the dialog was open.
    QPointer<ToolServerManager> self(this);
    AlertRequest request;
    request.title = QCoreApplication::translate("ToolServerManager", "Allow %1 to run %2?").arg(server, tool);
    request.information = (destructive ? QCoreApplication::translate("ToolServerManager", "The server says this tool may change or delete things.\n\n")
                                       : QString()) +
                          QCoreApplication::translate("ToolServerManager", "Arguments:\n%1").arg(shownArguments(arguments));
    request.buttons = {QCoreApplication::translate("ToolServerManager", "Allow Once"), QCoreApplication::translate("ToolServerManager", "Always Allow"), QCoreApplication::translate("ToolServerManager", "Don't Allow")};
    request.style = AlertRequest::Style::warning;
    // Refers to "Don't Allow", third in the buttons list.
    request.cancelButton = 2; // Escape or closing refuses
    QCoro::Task<int> asking = m_alerts->present(request);
    const int reply = co_await std::move(asking);
    if (!self) co_return false;
    // Allow Once remembers a non-destructive server in m_allowedThisRun, which is never stored in
    // settings; for a destructive tool it covers only this call.
    if (reply == AlertPresenter::firstButton) {
        if (!destructive) m_allowedThisRun.insert(server);
        co_return true;
    }
    if (reply == AlertPresenter::firstButton + 1) {
        // Choices are read again after the await because they may have changed while the dialog
        // was open, and those edits must not be overwritten.
        ToolServerChoices updated = choices();
        if (destructive)
            updated.alwaysAllowedTools[server].insert(tool);
        else
            updated.alwaysAllowed.insert(server);
        storeChoices(updated);
        Q_EMIT changed();
        co_return true;
    }
    // "Don't Allow", Escape, closing the dialog or any other reply refuses.
    co_return false;
}

QCoro::Task<QString> ToolServerManager::run(QString serverName, QString tool, QJsonObject arguments,
                                            CancellationToken stop) {
    QPointer<ToolServerManager> self(this);
    // A reload can destroy the server during the consent dialog; the QPointer turns null, and the
    // check after the await catches it.
    QPointer<ToolServer> server = this->server(serverName);
    if (!server) co_return QStringLiteral("Tool error: the tool server %1 is not configured.").arg(serverName);
    bool destructive = false;
    // A tool missing from the server's list counts as non-destructive; when a name repeats, the
    // last entry wins.
    for (const McpToolInfo &info : server->tools())
        if (info.name == tool) destructive = info.destructive;
    QCoro::Task<bool> consenting = consent(serverName, tool, destructive, arguments);
    const bool allowed = co_await std::move(consenting);
    if (!self || !server) co_return QStringLiteral("Tool error: the tool server %1 was removed.").arg(serverName);
    if (!allowed) co_return QStringLiteral("Tool error: the user did not allow %1 to run %2.").arg(serverName, tool);
    // A cancellation during the dialog ends the call before anything is sent to the server.
    if (stop.isCancelled()) co_return QStringLiteral("Tool error: stopped.");
    try {
        QCoro::Task<QJsonObject> calling = server->call(tool, arguments, stop);
        const QJsonObject result = co_await std::move(calling);
        co_return describeToolResult(result);
    } catch (const McpError &error) {
        // An McpError from the call becomes readable result text instead of escaping run.
        co_return QStringLiteral("Tool error: %1: %2").arg(serverName, error.description());
    }
}
