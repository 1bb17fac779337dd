#pragma once

#include "assistant/tools/AssistantTool.h"
#include "platform/Wording.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

// The tools the model may call, in catalog order, and the one dispatch that runs a call.
// Tools come and go while the app runs (outside tool servers add theirs); a call already
// running keeps its tool alive until it ends.
class ToolRegistry : public QObject {
    Q_OBJECT
public:
    explicit ToolRegistry(std::vector<std::unique_ptr<AssistantTool>> tools = {}, QObject *parent = nullptr);

    // The assistant's seven tools, new, in catalog order.
    static std::vector<std::unique_ptr<AssistantTool>> standardTools();
    // A registry of the standard tools that never changes.
    static const ToolRegistry &standard();

    // Appends `tool`; one of the same name is replaced in its place.
    void add(std::unique_ptr<AssistantTool> tool);
    // Whether a tool of that name was there to remove.
    bool remove(const QString &name);
    QStringList names() const;

    // Every tool's schema, in catalog order, in the words of the platform in use. The list
    // stays valid until the catalog changes.
    const QList<JSONValue::Object> &allSchemas() const;
    // The schemas offered in a turn with these switches.
    QList<JSONValue::Object> offeredSchemas(const IntegrationSettings &integrations) const;
    // The system prompt's lines about the tools, in catalog order, whatever the switches say.
    QStringList promptLines() const;
    // The chat's phrase while a call of this name runs.
    QString activity(const QString &name) const;
    // Runs one call. Never throws: unknown names, switched-off tools, bad arguments and
    // failures all come back as "Tool error: …".
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const;

Q_SIGNALS:
    // A tool was added, replaced or removed.
    void changed();

private:
    std::shared_ptr<const AssistantTool> find(const QString &name) const;
    void catalogChanged();

    std::vector<std::shared_ptr<const AssistantTool>> m_tools;
    // Built on first use per platform: tests read both catalogs on one machine.
    mutable std::map<Platform, QList<JSONValue::Object>> m_schemas;
};
