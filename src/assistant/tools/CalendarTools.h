#pragma once

#include "assistant/tools/AssistantTool.h"

// What the calendar tools share: their switch and its refusal.
class CalendarFamily : public AssistantTool {
public:
    bool isEnabled(const IntegrationSettings &integrations) const override;
    QString disabledRefusal() const override;
};

class ReadCalendarTool : public CalendarFamily {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};

// Writes only when the user's own text asks for it, whatever the model decided.
class CreateCalendarEventTool : public CalendarFamily {
public:
    QString name() const override;
    JSONValue::Object schema() const override;
    QString activity() const override;
    QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const override;
};
