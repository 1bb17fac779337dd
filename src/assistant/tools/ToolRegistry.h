#pragma once

#include "assistant/tools/AssistantTool.h"
#include "platform/Wording.h"

#include <QList>
#include <map>
#include <memory>
#include <vector>

// The tools the model may call, in catalog order, and the one dispatch that runs a call.
class ToolRegistry {
public:
    explicit ToolRegistry(std::vector<std::unique_ptr<AssistantTool>> tools);

    // The assistant's seven tools.
    static const ToolRegistry &standard();

    // Every tool's schema, in catalog order, in the words of the platform in use.
    const QList<JSONValue::Object> &allSchemas() const;
    // The schemas offered in a turn with these switches.
    QList<JSONValue::Object> offeredSchemas(const IntegrationSettings &integrations) const;
    // The chat's phrase while a call of this name runs.
    QString activity(const QString &name) const;
    // Runs one call. Never throws: unknown names, switched-off tools, bad arguments and
    // failures all come back as "Tool error: …". The registry must outlive the call.
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const;

private:
    const AssistantTool *find(const QString &name) const;

    std::vector<std::unique_ptr<AssistantTool>> m_tools;
    // Built on first use per platform: tests read both catalogs on one machine.
    mutable std::map<Platform, QList<JSONValue::Object>> m_schemas;
};
