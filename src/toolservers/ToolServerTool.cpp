/*
 * Turns MCP tool descriptions and results into what the chat model consumes. describeToolResult
 * flattens the content items of a tools/call result into lines through contentLine, appends
 * structuredContent when no text item already carries it, marks error replies and caps the UTF-8
 * size through bounded. safeToolName builds registry names. Each ToolServerTool wraps one server
 * tool: its constructor builds a function schema from the tool's input schema, and execute hands
 * the parsed arguments to ToolServerManager::run, which handles consent and the actual call.
 */
#include "toolservers/ToolServerTool.h"

#include "toolservers/McpClient.h"
#include "toolservers/ToolServerManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// Each content item becomes one string; an unknown type falls through to a bracketed type name,
// and a missing type reads "unknown".
QString contentLine(const QJsonObject &item) {
    const QString type = item.value(QLatin1String("type")).toString();
    const QString mime = item.value(QLatin1String("mimeType")).toString();
    if (type == QLatin1String("text")) return item.value(QLatin1String("text")).toString();
    if (type == QLatin1String("image") || type == QLatin1String("audio")) {
        // Base64 means nothing to the model and would fill its context.
        const qsizetype bytes = item.value(QLatin1String("data")).toString().size() * 3 / 4;
        return QStringLiteral("[%1: %2, %3 bytes]").arg(type, mime.isEmpty() ? QStringLiteral("unknown type") : mime).arg(bytes);
    }
    if (type == QLatin1String("resource")) {
        const QJsonObject resource = item.value(QLatin1String("resource")).toObject();
        const QString uri = resource.value(QLatin1String("uri")).toString();
        const QString kind = resource.value(QLatin1String("mimeType")).toString();
        // A resource with embedded text keeps that text after its header line; any other resource
        // shows only the header.
        if (resource.contains(QLatin1String("text")))
            return QStringLiteral("[resource: %1%2]\n%3")
                .arg(uri, kind.isEmpty() ? QString() : QStringLiteral(", ") + kind,
                     resource.value(QLatin1String("text")).toString());
        return QStringLiteral("[resource: %1%2]").arg(uri, kind.isEmpty() ? QString() : QStringLiteral(", ") + kind);
    }
    if (type == QLatin1String("resource_link")) {
        const QString name = item.value(QLatin1String("name")).toString();
        return QStringLiteral("[resource link: %1%2]")
            .arg(item.value(QLatin1String("uri")).toString(), name.isEmpty() ? QString() : QStringLiteral(" (") + name + QLatin1Char(')'));
    }
    return QStringLiteral("[%1 content]").arg(type.isEmpty() ? QStringLiteral("unknown") : type);
}

// Cut at a character boundary within `limit` bytes of UTF-8.
QString bounded(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxResultBytes) return text;
    // Starting at index maxResultBytes, steps back over UTF-8 continuation bytes (10xxxxxx) so
    // that left(cut) ends just before a lead byte. Example: a 3-byte character whose lead byte
    // sits at maxResultBytes-2 gives cut = maxResultBytes-2, and the whole character is dropped.
    qsizetype cut = maxResultBytes;
    while (cut > 0 && (quint8(utf8[cut]) & 0xC0) == 0x80) --cut;
    // Sizes in the note are whole KiB rounded down; the note is appended after the cut, so the
    // returned text runs slightly past maxResultBytes.
    return QString::fromUtf8(utf8.left(cut)) +
           QStringLiteral("\n[The result was cut here: it was %1 KiB and only the first %2 KiB are passed on.]")
               .arg(utf8.size() / 1024)
               .arg(maxResultBytes / 1024);
}
} // namespace

QString describeToolResult(const QJsonObject &result) {
    QStringList parts;
    QList<QJsonValue> texts;
    for (const QJsonValue item : result.value(QLatin1String("content")).toArray()) {
        const QJsonObject object = item.toObject();
        parts.append(contentLine(object));
        // Text items are also parsed as JSON; text that is not a JSON object parses to an empty
        // object.
        if (object.value(QLatin1String("type")).toString() == QLatin1String("text"))
            texts.append(QJsonDocument::fromJson(object.value(QLatin1String("text")).toString().toUtf8()).object());
    }
    // Servers usually repeat structured content as text; it is added only when they did not.
    if (const QJsonValue structured = result.value(QLatin1String("structuredContent")); structured.isObject()) {
        // The comparison is between JSON values, so key order and whitespace in the server's text
        // do not matter.
        if (!texts.contains(structured))
            parts.append(QString::fromUtf8(QJsonDocument(structured.toObject()).toJson(QJsonDocument::Compact)));
    }
    QString text = parts.join(QLatin1Char('\n'));
    // An error reply keeps its content as the message; with no content, a fixed sentence is used
    // instead.
    if (result.value(QLatin1String("isError")).toBool())
        text = QStringLiteral("Tool error: ") + (text.isEmpty() ? QStringLiteral("the server reported a failure.") : text);
    return bounded(text);
}

QString safeToolName(const QString &server, const QString &tool, const QSet<QString> &taken) {
    // Static, so the pattern is compiled once and shared across calls.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString base = (server + QStringLiteral("__") + tool);
    base.replace(unsafe, QStringLiteral("_"));
    // Truncation comes after the replacement, so the limit of 64 applies to the final characters.
    base.truncate(64);
    QString name = base;
    // Suffixes count up from 2, and base is shortened so name plus suffix still fits in 64: a
    // taken 64-character base becomes its first 62 characters plus "_2".
    for (int n = 2; taken.contains(name); ++n) {
        const QString suffix = QLatin1Char('_') + QString::number(n);
        name = base.left(64 - suffix.size()) + suffix;
    }
    return name;
}

ToolServerTool::ToolServerTool(QPointer<ToolServerManager> manager, QString name, QString server,
                               const McpToolInfo &tool)
    : m_manager(std::move(manager)), m_name(std::move(name)), m_server(std::move(server)), m_tool(tool.name) {
    // $schema is removed, and type and properties are filled in when absent, so the parameters
    // always describe an object.
    QJsonObject parameters = tool.inputSchema;
    parameters.remove(QStringLiteral("$schema"));
    if (!parameters.contains(QLatin1String("type"))) parameters.insert(QStringLiteral("type"), QStringLiteral("object"));
    if (!parameters.contains(QLatin1String("properties"))) parameters.insert(QStringLiteral("properties"), QJsonObject());
    JSONValue converted;
    try {
        converted = JSONValue::fromJson(QJsonDocument(parameters).toJson(QJsonDocument::Compact));
    } catch (const std::exception &) {
        // If the schema can't be converted to JSONValue, the tool is still offered, with an empty
        // object schema.
        converted = JSONValue::Object{{QStringLiteral("type"), u"object"}, {QStringLiteral("properties"), JSONValue::Object{}}};
    }
    // The description is capped at 2000 characters.
    const JSONValue::Object function{{QStringLiteral("name"), m_name},
                                     {QStringLiteral("description"), tool.description.left(2000)},
                                     {QStringLiteral("parameters"), converted}};
    m_schema = {{QStringLiteral("type"), u"function"}, {QStringLiteral("function"), function}};
}

QString ToolServerTool::activity() const { return QStringLiteral("Using %1…").arg(m_server); }

QCoro::Task<QString> ToolServerTool::execute(OllamaToolCall call, ToolContext context) const {
    // A tool still in the registry after its manager is gone answers with an error text instead of
    // calling through the null QPointer.
    if (!m_manager) co_return QStringLiteral("Tool error: the tool server was removed.");
    // Copies: the registry may replace this tool while the call runs.
    QPointer<ToolServerManager> manager = m_manager;
    const QString server = m_server;
    const QString tool = m_tool;
    QJsonObject arguments;
    try {
        // The arguments are converted through JSON text into a QJsonObject; a value that is not an
        // object becomes an empty object.
        arguments = QJsonDocument::fromJson(JSONValue(call.function.arguments).toJson()).object();
    } catch (const std::exception &) {
        co_return QStringLiteral("Tool error: the arguments could not be read.");
    }
    QCoro::Task<QString> running = manager->run(server, tool, std::move(arguments), context.stop);
    co_return co_await std::move(running);
}
