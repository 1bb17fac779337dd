// A tool server for the tests: answers from a recorded exchange with a real server, and
// misbehaves on request (tools named fake-…, flags below).
//   FakeToolServer EXCHANGE.jsonl [--pages] [--garbage] [--interleave] [--silent] [--version V]
// Every line it receives is appended to the file named by $FAKE_LOG.

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {
// One request from the recorded client, with every message the recorded server wrote before the
// next request.
struct Step {
    QJsonObject sent;          // what the recorded client wrote
    QList<QJsonObject> answer; // what the server wrote after it
};

// A line starting ">> " opens a new step, and each "<< " line adds an answer to the latest step.
// Answers before the first request and all other lines are dropped. An unreadable file gives no
// steps, so every request then gets "Method not found".
QList<Step> readExchange(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<Step> steps;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(">> ")) steps.append({QJsonDocument::fromJson(line.mid(3)).object(), {}});
        else if (line.startsWith("<< ") && !steps.isEmpty())
            steps.last().answer.append(QJsonDocument::fromJson(line.mid(3)).object());
    }
    return steps;
}

void write(const QJsonObject &message) {
    // Each message is one compact JSON line, flushed at once, because the client reads stdout line
    // by line.
    std::cout << QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString() << '\n' << std::flush;
}

void log(const std::string &line) {
    if (const char *path = std::getenv("FAKE_LOG")) {
        // The file is opened and closed for every line so the log is complete on disk even if the
        // process aborts right after. The tests read this log while the server is still running.
        if (FILE *f = std::fopen(path, "a")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

QJsonObject textResult(const QJsonValue &id, const QString &text) {
    return {{"jsonrpc", "2.0"},
            {"id", id},
            {"result", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}}}};
}
} // namespace

int main(int argc, char **argv) {
    // Without an exchange file the server exits at once with code 2.
    if (argc < 2) return 2;
    const QList<Step> steps = readExchange(QString::fromLocal8Bit(argv[1]));
    bool pages = false, garbage = false, interleave = false, silent = false, changed = false;
    QString version;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--pages") pages = true;
        else if (flag == "--garbage") garbage = true;
        else if (flag == "--interleave") interleave = true;
        else if (flag == "--silent") silent = true;
        else if (flag == "--version" && i + 1 < argc) version = QString::fromLocal8Bit(argv[++i]);
    }
    // The only stderr line at startup; the silent-server test expects exactly this line as the
    // error tail.
    std::cerr << "fake tool server ready" << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        log(line);
        // In silent mode lines are still logged, so tests can see initialize arrive even though
        // nothing answers.
        if (silent) continue;
        const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        const QString method = message.value("method").toString();
        const QJsonValue id = message.value("id");
        const QJsonObject params = message.value("params").toObject();
        const QString tool = params.value("name").toString();
        // A message without a method is the client's reply to srv-1 or srv-2. It is only logged,
        // which is how the tests see those replies.
        if (method.isEmpty()) continue; // the client's answer to one of our requests
        // Noise is written before every answer, so the client must pass over non-JSON lines and
        // empty lines.
        if (garbage) std::cout << "npm notice: starting up\n{not json at all\n\n" << std::flush;
        if (method == "notifications/cancelled") {
            // The client's cancellation is reported on stderr with the request id it names, and
            // nothing is sent back.
            std::cerr << "cancelled " << params.value("requestId").toInteger() << std::endl;
            continue;
        }

        if (method == "tools/call" && tool.startsWith("fake-")) {
            if (interleave) {
                write({{"jsonrpc", "2.0"}, {"method", "notifications/message"},
                       {"params", QJsonObject{{"level", "info"}, {"data", "working"}}}});
                write({{"jsonrpc", "2.0"}, {"id", "srv-1"}, {"method", "sampling/createMessage"},
                       {"params", QJsonObject{}}});
                write({{"jsonrpc", "2.0"}, {"id", "srv-2"}, {"method", "ping"}});
                // A response to an id the client never used; the client must drop it and keep
                // waiting for its own answer.
                write({{"jsonrpc", "2.0"}, {"id", 9999}, {"result", QJsonObject{}}}); // matches nothing
            }
            // No reply is ever sent, so only the client's time limit or a cancellation can end
            // this call.
            if (tool == "fake-sleep") continue; // never answers
            if (tool == "fake-exit") return 3;
            // abort ends the process by a signal rather than with an exit code, which the client
            // reports as a crash.
            if (tool == "fake-crash") std::abort();
            if (tool == "fake-huge") {
                // 100 MB on one line, then a proper answer.
                const std::string block(1024 * 1024, 'x');
                // 100 blocks of 1 MiB make one line of 104,857,600 bytes, far beyond the client's
                // 8 MiB message limit.
                for (int i = 0; i < 100; ++i) std::cout << block;
                std::cout << '\n' << std::flush;
                write(textResult(id, "after the flood"));
                continue;
            }
            if (tool == "fake-big") {
                write(textResult(id, QString(300 * 1024, QLatin1Char('y'))));
                continue;
            }
            if (tool == "fake-env") {
                const char *secret = std::getenv("FAKE_SECRET");
                write(textResult(id, secret ? QString::fromLocal8Bit(secret) : QStringLiteral("unset")));
                continue;
            }
            if (tool == "fake-change") {
                // The flag stays set, so every later tools/list includes the extra tool.
                changed = true;
                write(textResult(id, "changed"));
                write({{"jsonrpc", "2.0"}, {"method", "notifications/tools/list_changed"}});
                continue;
            }
            write(textResult(id, "unknown fake tool"));
            continue;
        }

        // Answer as the recorded server did to the same request.
        const Step *match = nullptr;
        // For tools/call a step must name the same tool. The first such step is kept as a
        // fallback, and later steps with other arguments are passed over. A step with equal
        // arguments replaces the fallback and ends the search. For any other method, the first
        // step with that method wins.
        for (const Step &step : steps) {
            const QJsonObject sentParams = step.sent.value("params").toObject();
            if (step.sent.value("method").toString() != method) continue;
            if (method == "tools/call" && sentParams.value("name").toString() != tool) continue;
            if (method == "tools/call" && sentParams.value("arguments") != params.value("arguments") && match) continue;
            match = &step;
            if (method != "tools/call" || sentParams.value("arguments") == params.value("arguments")) break;
        }
        if (!match) {
            // Unmatched requests get -32601. Unmatched notifications, which have no id, get
            // nothing.
            if (!id.isUndefined())
                write({{"jsonrpc", "2.0"}, {"id", id},
                       {"error", QJsonObject{{"code", -32601}, {"message", "Method not found"}}}});
            continue;
        }
        for (QJsonObject answer : match->answer) {
            // Recorded answers carry the recorded ids, so each one that has an id takes the live
            // request's id instead. Notifications in the answer keep no id.
            if (answer.contains("id")) answer.insert("id", id);
            QJsonObject result = answer.value("result").toObject();
            if (method == "initialize" && !version.isEmpty()) result.insert("protocolVersion", version);
            if (method == "tools/list") {
                QJsonArray tools = result.value("tools").toArray();
                if (changed) tools.append(QJsonObject{{"name", "extra"}, {"description", "Added later"},
                                                      {"inputSchema", QJsonObject{{"type", "object"}}}});
                if (pages) {
                    // With 13 tools, half is 6: the first page holds tools 0 to 5 and names
                    // "page-2", and the second holds 6 to 12. Any other cursor, or none, gives the
                    // first page.
                    const qsizetype half = tools.size() / 2;
                    QJsonArray page;
                    const bool second = params.value("cursor").toString() == "page-2";
                    for (qsizetype i = second ? half : 0; i < (second ? tools.size() : half); ++i) page.append(tools[i]);
                    tools = page;
                    if (!second) result.insert("nextCursor", "page-2");
                }
                result.insert("tools", tools);
            }
            // The result is written back only when the recorded answer had one, so an error answer
            // never gains an empty result.
            if (answer.contains("result")) answer.insert("result", result);
            write(answer);
        }
    }
    return 0;
}
