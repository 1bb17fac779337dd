/*
 * Reads the tool-server file and turns each entry under "mcpServers" into a ToolServerConfig. read
 * refuses a file it cannot open or one larger than 1 MiB, then parse checks the JSON. A fault in
 * the file as a whole sets `error` and yields no servers, while an entry with a fault of its own
 * is skipped with a warning. Remote addresses must use https, or plain http to a loopback host.
 */
#include "toolservers/ToolServerConfig.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {
// Plain http would show the server's traffic to the network; only this machine may be spoken
// to without TLS.
bool isLoopback(const QUrl &url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QString ToolServerConfigFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/MizzPet/mcp.json");
}

ToolServerConfigFile ToolServerConfigFile::read(const QString &path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        ToolServerConfigFile out;
        out.error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return out;
    }
    // A configuration file is small; a huge one is a mistake, not something to load.
    if (file.size() > 1024 * 1024) {
        ToolServerConfigFile out;
        out.error = QStringLiteral("%1 is larger than 1 MiB.").arg(path);
        return out;
    }
    return parse(file.readAll());
}

ToolServerConfigFile ToolServerConfigFile::parse(const QByteArray &json) {
    ToolServerConfigFile out;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        out.error = QStringLiteral("The tool-server file is not valid JSON (at character %1: %2).")
                        .arg(parseError.offset)
                        .arg(parseError.errorString());
        return out;
    }
    // object() on a non-object document yields an empty object, so the check below covers both a
    // top-level array and a missing key.
    const QJsonValue servers = document.object().value(QLatin1String("mcpServers"));
    if (!document.isObject() || !servers.isObject()) {
        out.error = QStringLiteral("The tool-server file has no \"mcpServers\" object.");
        return out;
    }
    const QJsonObject all = servers.toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QString name = it.key();
        if (!it->isObject()) {
            // Unlike the per-entry faults below, a non-object entry refuses the whole file and
            // drops the servers already gathered.
            out.error = QStringLiteral("The server \"%1\" is not an object.").arg(name);
            out.servers.clear();
            return out;
        }
        const QJsonObject entry = it->toObject();
        ToolServerConfig server;
        server.name = name;
        // A missing "enabled" means enabled. Args and env values that are not strings become empty
        // strings.
        server.enabled = entry.value(QLatin1String("enabled")).toBool(true);
        server.command = entry.value(QLatin1String("command")).toString();
        for (const QJsonValue arg : entry.value(QLatin1String("args")).toArray()) server.args.append(arg.toString());
        const QJsonObject env = entry.value(QLatin1String("env")).toObject();
        for (auto e = env.begin(); e != env.end(); ++e) server.env.insert(e.key(), e->toString());
        const QString url = entry.value(QLatin1String("url")).toString();
        if (!url.isEmpty()) {
            // A given url decides the transport even when a command is also present, since isHttp
            // looks only at the url.
            server.url = QUrl(url, QUrl::StrictMode);
            const QString scheme = server.url.scheme().toLower();
            const bool allowed =
                server.url.isValid() && (scheme == QLatin1String("https") ||
                                         (scheme == QLatin1String("http") && isLoopback(server.url)));
            if (!allowed) {
                out.warnings.append(
                    QStringLiteral("%1: only https addresses, or http on this computer, are used.").arg(name));
                continue;
            }
        } else if (server.command.isEmpty()) {
            out.warnings.append(QStringLiteral("%1: neither a \"command\" nor a \"url\" is given.").arg(name));
            continue;
        }
        out.servers.append(server);
    }
    return out;
}
