#include "assistant/tools/ToolRegistry.h"

#include "assistant/tools/CalendarTools.h"
#include "assistant/tools/ControlAppleMusicTool.h"
#include "assistant/tools/NoteTools.h"
#include "assistant/tools/RememberTool.h"
#include "assistant/tools/SetPetAppearanceTool.h"
#include "config/AppSettings.h"
#include "model/MizzError.h"

ToolRegistry::ToolRegistry(std::vector<std::unique_ptr<AssistantTool>> tools) : m_tools(std::move(tools)) {}

const QList<JSONValue::Object> &ToolRegistry::allSchemas() const {
    auto [it, added] = m_schemas.try_emplace(Wording::current());
    if (added)
        for (const auto &tool : m_tools) it->second.append(tool->schema());
    return it->second;
}

const ToolRegistry &ToolRegistry::standard() {
    static const ToolRegistry registry = [] {
        std::vector<std::unique_ptr<AssistantTool>> tools;
        tools.push_back(std::make_unique<CreateAppleNoteTool>());
        tools.push_back(std::make_unique<UpdateAppleNoteTool>());
        tools.push_back(std::make_unique<ReadCalendarTool>());
        tools.push_back(std::make_unique<CreateCalendarEventTool>());
        tools.push_back(std::make_unique<ControlAppleMusicTool>());
        tools.push_back(std::make_unique<RememberTool>());
        tools.push_back(std::make_unique<SetPetAppearanceTool>());
        return ToolRegistry(std::move(tools));
    }();
    return registry;
}

QList<JSONValue::Object> ToolRegistry::offeredSchemas(const IntegrationSettings &integrations) const {
    const QList<JSONValue::Object> &schemas = allSchemas();
    QList<JSONValue::Object> offered;
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i]->isEnabled(integrations)) offered.append(schemas[qsizetype(i)]);
    return offered;
}

QString ToolRegistry::activity(const QString &name) const {
    const AssistantTool *tool = find(name);
    return tool ? tool->activity() : QStringLiteral("Dodav is using a tool");
}

const AssistantTool *ToolRegistry::find(const QString &name) const {
    for (const auto &tool : m_tools)
        if (tool->name() == name) return tool.get();
    return nullptr;
}

QCoro::Task<QString> ToolRegistry::execute(OllamaToolCall call, ToolContext context) const {
    const AssistantTool *tool = find(call.function.name);
    if (!tool) co_return QStringLiteral("Tool error: unknown tool ") + call.function.name + QLatin1Char('.');
    if (!tool->isEnabled(context.settings->integrations())) co_return tool->disabledRefusal();
    // The model reads an integration's failure as text and can tell the user.
    QString result;
    try {
        result = co_await tool->execute(std::move(call), std::move(context));
    } catch (const MizzError &error) {
        result = QStringLiteral("Tool error: ") + error.description();
    } catch (const std::exception &error) {
        result = QStringLiteral("Tool error: ") + QString::fromUtf8(error.what());
    } catch (...) {
        result = QStringLiteral("Tool error: the operation failed.");
    }
    co_return result;
}
