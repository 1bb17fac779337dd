#pragma once

#include "assistant/tools/AssistantTool.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>

class ToolServerManager;
struct McpToolInfo;

// What the model reads of a tools/call result: text joined, structured content as JSON text,
// images and resources in one line each, an error reply as "Tool error: …"; at most
// `maxResultBytes` of UTF-8, the rest cut with a note.
QString describeToolResult(const QJsonObject &result);
inline constexpr qsizetype maxResultBytes = 256 * 1024;

// `server__tool` in the characters tool names allow (letters, digits, _ and -), at most 64
// long, and none of `taken`.
QString safeToolName(const QString &server, const QString &tool, const QSet<QString> &taken);

// One tool of an outside server, as the model sees it.
class ToolServerTool : public AssistantTool {
public:
    ToolServerTool(QPointer<ToolServerManager> manager, QString name, QString server, const McpToolInfo &tool);

    QString name() const override { return m_name; }
    JSONValue::Object schema() const override { return m_schema; }
    QString activity() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;

    QString server() const { return m_server; }
    QString toolName() const { return m_tool; }

private:
    QPointer<ToolServerManager> m_manager;
    QString m_name;
    QString m_server;
    QString m_tool;
    JSONValue::Object m_schema;
};
