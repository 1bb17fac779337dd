/*
 * Turns a conversation transcript into stored memories: one structured model request asks for a
 * summary and durable facts, the JSON reply is checked against the expected shape, and each
 * accepted piece is embedded and added to the memory store. compressTranscript drives the whole
 * path; compressionSchema describes the reply's shape to the model, and decodeExtraction checks
 * that shape again on the text that comes back. Cancellation is checked after every wait, so a
 * stop between steps keeps whatever was already added and writes nothing more.
 */
#include "assistant/AssistantEnginePrivate.h"

#include "memory/MemoryStore.h"
#include "providers/ModelService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Caps the items taken in the model's order, counted before unknown kinds are skipped: with ten
// items of which the second has an unrecognized kind, the first eight are looked at and seven are
// stored.
constexpr qsizetype maxMemories = 8;

struct Extraction {
    struct Item {
        QString kind;
        QString text;
        double importance = 0;
    };
    QString summary;
    QList<Item> memories;
};

// The schema sent with the request; decodeExtraction checks the same keys and types again on the
// reply, so a reply that ignores the schema is dropped rather than stored in part.
JSONValue::Object compressionSchema() {
    using Object = JSONValue::Object;
    using Array = JSONValue::Array;
    const Object item{
        {QStringLiteral("type"), u"object"},
        {QStringLiteral("properties"),
         Object{{QStringLiteral("kind"), Object{{QStringLiteral("type"), u"string"},
                                                {QStringLiteral("enum"), Array{u"semantic", u"procedural"}}}},
                {QStringLiteral("text"), Object{{QStringLiteral("type"), u"string"}}},
                {QStringLiteral("importance"), Object{{QStringLiteral("type"), u"number"}}}}},
        {QStringLiteral("required"), Array{u"kind", u"text", u"importance"}}};
    return Object{{QStringLiteral("type"), u"object"},
                  {QStringLiteral("properties"),
                   Object{{QStringLiteral("summary"), Object{{QStringLiteral("type"), u"string"}}},
                          {QStringLiteral("memories"),
                           Object{{QStringLiteral("type"), u"array"}, {QStringLiteral("items"), item}}}}},
                  {QStringLiteral("required"), Array{u"summary", u"memories"}}};
}

// Strict decoding: every key present with its JSON type, in every item; other keys ignored.
std::optional<Extraction> decodeExtraction(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue summary = root.value(QStringLiteral("summary"));
    const QJsonValue memories = root.value(QStringLiteral("memories"));
    if (!summary.isString() || !memories.isArray()) return std::nullopt;

    Extraction extraction;
    extraction.summary = summary.toString();
    // A single bad entry discards the whole extraction, the summary included.
    for (const QJsonValue &entry : memories.toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const QJsonObject item = entry.toObject();
        const QJsonValue kind = item.value(QStringLiteral("kind"));
        const QJsonValue text = item.value(QStringLiteral("text"));
        const QJsonValue importance = item.value(QStringLiteral("importance"));
        // isDouble holds for any JSON number, so an importance of 1 passes; its range is not
        // checked here, and the value goes to the store unchanged.
        if (!kind.isString() || !text.isString() || !importance.isDouble()) return std::nullopt;
        extraction.memories.append({kind.toString(), text.toString(), importance.toDouble()});
    }
    return extraction;
}

} // namespace

QCoro::Task<> assistant_detail::compressTranscript(std::shared_ptr<ModelService> models,
                                                   std::shared_ptr<MemoryStore> memory, QString transcript,
                                                   CancellationToken stop, std::optional<quint64> seenAt) {
    const QString prompt =
        QStringLiteral("Compress this conversation into a short factual summary. Extract only durable user "
                       "facts/preferences (semantic) and repeated requested ways of working (procedural). Omit small "
                       "talk, assistant claims, and sensitive facts unless the user explicitly asked to remember them. "
                       "Do not infer.\n") +
        transcript;

    QString answer;
    try {
        answer = co_await models->structured(prompt, compressionSchema());
    } catch (...) {
        co_return; // best effort: a failed request stores nothing
    }
    // A stop that arrives while the request runs discards its answer.
    if (stop.isCancelled()) co_return;

    const std::optional<Extraction> extraction = decodeExtraction(answer.toUtf8());
    if (!extraction) co_return;

    // The summary is stored at a fixed importance of 0.55; its embedding is optional and is handed
    // to the store as it came back.
    if (!extraction->summary.isEmpty()) {
        const std::optional<Embedding> vector = co_await models->embed(extraction->summary, stop);
        if (stop.isCancelled()) co_return;
        co_await memory->add(MemoryRecord::Kind::summary, extraction->summary, 0.55, vector, seenAt);
    }

    for (const Extraction::Item &item :
         extraction->memories.first(std::min(maxMemories, extraction->memories.size()))) {
        if (stop.isCancelled()) co_return;
        const std::optional<MemoryRecord::Kind> kind = MemoryRecord::kindFromRaw(item.kind);
        if (!kind) continue;
        const std::optional<Embedding> vector = co_await models->embed(item.text, stop);
        if (stop.isCancelled()) co_return;
        co_await memory->add(*kind, item.text, item.importance, vector, seenAt);
    }
}
