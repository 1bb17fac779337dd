/*
 * Declares the two Apple Notes tools over a shared base. The base supplies the appleNotesEnabled
 * switch and its refusal, so both tools are offered or withheld together.
 */
#pragma once

#include "assistant/tools/AssistantTool.h"

// What the Apple Notes tools share: their switch and its refusal.
class AppleNotesFamily : public AssistantTool {
public:
    bool isEnabled(const IntegrationSettings &integrations) const override;
    QString disabledRefusal() const override;
};

class CreateAppleNoteTool : public AppleNotesFamily {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    QStringList promptLines() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};

// Unlike the create tool, its schema also requires a mode of append or replace.
class UpdateAppleNoteTool : public AppleNotesFamily {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    QStringList promptLines() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};
