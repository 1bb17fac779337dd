/*
 * Holds the catalog of tools as shared pointers and dispatches the model's calls to them. Schemas
 * are built lazily per platform and cached until add or remove runs catalogChanged, which clears
 * the cache and emits changed. offeredSchemas filters that cached list by each tool's switch using
 * the shared index, so schema order must follow m_tools. execute looks a tool up by name and
 * refuses it if its switch is off. It turns any exception into a "Tool error:" text.
 */
#include "assistant/tools/ToolRegistry.h"

#include "assistant/tools/CalendarTools.h"
#include "assistant/tools/ControlAppleMusicTool.h"
#include "assistant/tools/NoteTools.h"
#include "assistant/tools/RememberTool.h"
#include "assistant/tools/SetPetAppearanceTool.h"
#include "config/AppSettings.h"
#include "model/MizzError.h"

#include <algorithm>

ToolRegistry::ToolRegistry(std::vector<std::unique_ptr<AssistantTool>> tools, QObject *parent) : QObject(parent) {
    // Each unique_ptr becomes a shared_ptr to const, so running calls can share the tools. Names
    // are not checked for duplicates here; find returns the first match.
    for (auto &tool : tools) m_tools.push_back(std::move(tool));
}

std::vector<std::unique_ptr<AssistantTool>> ToolRegistry::standardTools() {
    std::vector<std::unique_ptr<AssistantTool>> tools;
    tools.push_back(std::make_unique<CreateAppleNoteTool>());
    tools.push_back(std::make_unique<UpdateAppleNoteTool>());
    tools.push_back(std::make_unique<ReadCalendarTool>());
    tools.push_back(std::make_unique<CreateCalendarEventTool>());
    tools.push_back(std::make_unique<ControlAppleMusicTool>());
    tools.push_back(std::make_unique<RememberTool>());
    tools.push_back(std::make_unique<SetPetAppearanceTool>());
    return tools;
}

const ToolRegistry &ToolRegistry::standard() {
    // A function-local static, built once on first call from a fresh standardTools list. Being
    // const, it cannot be changed with add or remove.
    static const ToolRegistry registry(standardTools());
    return registry;
}

void ToolRegistry::add(std::unique_ptr<AssistantTool> tool) {
    const QString name = tool->name();
    // The name is read before the move, because tool is empty afterwards.
    std::shared_ptr<const AssistantTool> shared(std::move(tool));
    const auto same = std::find_if(m_tools.begin(), m_tools.end(), [&](const auto &t) { return t->name() == name; });
    // Replacing in place keeps the tool's catalog position. A call already running keeps the old
    // instance through its own shared_ptr.
    if (same != m_tools.end())
        *same = std::move(shared);
    else
        m_tools.push_back(std::move(shared));
    catalogChanged();
}

bool ToolRegistry::remove(const QString &name) {
    const auto removed = std::erase_if(m_tools, [&](const auto &tool) { return tool->name() == name; });
    if (removed == 0) return false;
    catalogChanged();
    return true;
}

QStringList ToolRegistry::names() const {
    QStringList out;
    for (const auto &tool : m_tools) out.append(tool->name());
    return out;
}

void ToolRegistry::catalogChanged() {
    m_schemas.clear();
    Q_EMIT changed();
}

const QList<JSONValue::Object> &ToolRegistry::allSchemas() const {
    // try_emplace inserts an empty list only the first time the current platform is seen, and
    // added says whether to fill it. The returned reference lives in the map and is invalidated
    // when catalogChanged clears it.
    auto [it, added] = m_schemas.try_emplace(Wording::current());
    if (added)
        for (const auto &tool : m_tools) it->second.append(tool->schema());
    return it->second;
}

QStringList ToolRegistry::promptLines() const {
    QStringList lines;
    for (const auto &tool : m_tools) lines += tool->promptLines();
    return lines;
}

QList<JSONValue::Object> ToolRegistry::offeredSchemas(const IntegrationSettings &integrations) const {
    const QList<JSONValue::Object> &schemas = allSchemas();
    QList<JSONValue::Object> offered;
    // Index i of schemas matches m_tools[i] because allSchemas appends in the same order. E.g.
    // with the standard seven tools, calendar switched off and the rest on, the two calendar
    // schemas are skipped and five are offered.
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i]->isEnabled(integrations)) offered.append(schemas[qsizetype(i)]);
    return offered;
}

QString ToolRegistry::activity(const QString &name) const {
    const std::shared_ptr<const AssistantTool> tool = find(name);
    // An unknown name still gets a generic phrase rather than an empty one.
    return tool ? tool->activity() : QStringLiteral("Dodav is using a tool");
}

std::shared_ptr<const AssistantTool> ToolRegistry::find(const QString &name) const {
    for (const auto &tool : m_tools)
        if (tool->name() == name) return tool;
    return nullptr;
}

QCoro::Task<QString> ToolRegistry::execute(OllamaToolCall call, ToolContext context) const {
    // Held until the call ends, even if the tool is removed meanwhile.
    const std::shared_ptr<const AssistantTool> tool = find(call.function.name);
    if (!tool) co_return QStringLiteral("Tool error: unknown tool ") + call.function.name + QLatin1Char('.');
    // The switch is rechecked from the settings at call time. So a tool withheld from the offered
    // schemas still cannot run if the model names it anyway.
    if (!tool->isEnabled(context.settings->integrations())) co_return tool->disabledRefusal();
    // The model reads an integration's failure as text and can tell the user.
    QString result;
    // The catches run from MizzError (its description), to any std::exception (what(), read as
    // UTF-8), to anything else, so no exception escapes this task.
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
