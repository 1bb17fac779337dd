/*
 * Stores a fact the user asked to keep in local memory. The fact is embedded through the model
 * service, then added to the memory store with its kind, a fixed 0.9 and the vector, and echoed
 * back to the model.
 */
#include "assistant/tools/RememberTool.h"

#include "memory/MemoryStore.h"
#include "providers/ModelService.h"

QString RememberTool::name() const { return QStringLiteral("remember"); }

JSONValue::Object RememberTool::schema() const {
    return functionSchema(u"Persist information locally only when the user explicitly asks you to remember it.",
                          {{QStringLiteral("fact"), stringParameter()},
                           {QStringLiteral("kind"),
                            stringParameter({{QStringLiteral("enum"), JSONValue::Array{u"semantic", u"procedural"}}})}},
                          JSONValue::Array{u"fact", u"kind"});
}

QString RememberTool::activity() const { return QStringLiteral("Dodav is saving that to her memory"); }

QStringList RememberTool::promptLines() const {
    return {QStringLiteral("Use remember only when the user explicitly asks you to remember durable information.")};
}

QCoro::Task<QString> RememberTool::execute(OllamaToolCall call, ToolContext context) const {
    const auto fact = textArgument(call, QStringLiteral("fact"));
    if (!fact) co_return QStringLiteral("Tool error: fact is required.");
    // A kind falls back to semantic in two places. An absent kind becomes the text "semantic", and
    // a text that kindFromRaw rejects also maps to Kind::semantic.
    const QString kindText = textArgument(call, QStringLiteral("kind")).value_or(QStringLiteral("semantic"));
    const MemoryRecord::Kind kind = MemoryRecord::kindFromRaw(kindText).value_or(MemoryRecord::Kind::semantic);
    // Neither step throws: without a vector the fact is stored all the same.
    const std::optional<Embedding> vector = co_await context.models->embed(*fact);
    co_await context.memory->add(kind, *fact, 0.9, vector);
    // The result quotes the fact, e.g. "Remembered locally: likes green tea".
    co_return QStringLiteral("Remembered locally: ") + *fact;
}
