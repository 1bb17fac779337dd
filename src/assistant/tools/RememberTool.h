#pragma once

#include "assistant/tools/AssistantTool.h"

// Stores a fact the user asked to keep; offered whatever the switches say.
class RememberTool : public AssistantTool {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    QStringList promptLines() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};
