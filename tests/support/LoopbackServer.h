#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A real HTTP server on 127.0.0.1 (a random free port) that answers like the model servers,
// for tests. Handlers run on the server's own thread; the request log is thread-safe.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
        std::multimap<std::string, std::string> headers;
        // A multipart/form-data body's parts by name, as cpp-httplib parsed them (`body` is then empty).
        struct Part {
            std::string filename;
            std::string contentType;
            std::string content;
        };
        std::multimap<std::string, Part> parts;
        QByteArray bodyBytes() const { return QByteArray::fromStdString(body); }
        std::string header(const std::string &name) const;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        std::string contentType = "application/json";
        std::chrono::milliseconds delay{0};
        bool hang = false; // accept and never answer (until the server stops)
        // A body sent piece by piece instead of `body`, each piece `after` the one before;
        // `cut` drops the connection after the last piece instead of ending the body.
        struct Piece {
            std::chrono::milliseconds after{0};
            QByteArray bytes;
        };
        std::vector<Piece> pieces;
        bool cut = false;
        std::vector<std::pair<std::string, std::string>> headers; // extra reply headers
    };
    using Handler = std::function<Reply(const Request &)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // Answers every request to `path` (any method) with `handler`.
    void route(const std::string &path, Handler handler);
    // Answers requests to `path` with these replies in turn; the last one repeats.
    void script(const std::string &path, std::vector<Reply> replies);

    QUrl url() const; // http://127.0.0.1:PORT
    int port() const;
    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string &path) const;
    void clearRequests();

    static Reply json(const QByteArray &body, int status = 200);
    // A streamed reply: the pieces of `contentType`, `gap` apart.
    static Reply streamed(const std::vector<QByteArray> &pieces, const std::string &contentType,
                          std::chrono::milliseconds gap, bool cut = false);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A loopback port held bound for the whole test program but never listening: connecting is
// refused at once, and no other test's server (in this or a parallel process) can take it.
int deadPort();
