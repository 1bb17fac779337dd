/*
 * Declares the music tool, which overrides isEnabled and disabledRefusal itself instead of
 * inheriting them from a family base.
 */
#pragma once

#include "assistant/tools/AssistantTool.h"

class ControlAppleMusicTool : public AssistantTool {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    bool isEnabled(const IntegrationSettings &integrations) const override;
    QString disabledRefusal() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};
