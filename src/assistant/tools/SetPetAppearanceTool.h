#pragma once

#include "assistant/tools/AssistantTool.h"

// Changes the pet's look in the settings; offered whatever the switches say.
class SetPetAppearanceTool : public AssistantTool {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    // Names the palette, the accessories and the styles the schema offers.
    QStringList promptLines() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};
