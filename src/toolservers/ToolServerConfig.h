#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

// One server of the tool-server file: a program spoken to over stdio, or an address spoken
// to over streamable HTTP.
struct ToolServerConfig {
    QString name;
    QString command;
    QStringList args;
    QMap<QString, QString> env; // given to this server's process only
    QUrl url;                   // set for HTTP servers
    bool enabled = true;

    bool isHttp() const { return !url.isEmpty(); }
    bool operator==(const ToolServerConfig &) const = default;
};

// The file in the layout other assistants use: {"mcpServers": {"NAME": {...}}}.
struct ToolServerConfigFile {
    QList<ToolServerConfig> servers; // by name
    QString error;                   // why the file was refused; the servers are then empty
    // Servers skipped for a fault of their own (an https-less remote address, no command).
    // Both in English: ServerWords shows them in the interface's language.
    QStringList warnings;

    // ~/.config/MizzPet/mcp.json
    static QString defaultPath();
    // A missing file is no servers and no error.
    static ToolServerConfigFile read(const QString &path);
    static ToolServerConfigFile parse(const QByteArray &json);
};
