/*
 * Runs a cpp-httplib server on a free loopback port in its own thread, so tests can script replies
 * and inspect the requests they made. Every GET, POST, PUT and DELETE goes through Impl::handle,
 * which logs the request, then answers from the path's script, else its handler, else 404. A reply
 * can be delayed, held until shutdown, or streamed in timed pieces. The log, routes and scripts
 * are shared with the test thread under one mutex. The destructor wakes held replies before
 * stopping the server.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <strings.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<Request> log;
    std::map<std::string, Handler> routes;
    // Routes and scripts are keyed by exact path, whatever the method. A script pairs its replies
    // with the index of the next one; past the end the last reply repeats, so with two replies the
    // third and later requests all get the second.
    std::map<std::string, std::pair<std::vector<Reply>, size_t>> scripts;

    void handle(const httplib::Request &req, httplib::Response &res) {
        // The request is copied out, headers and multipart parts included, so the log does not
        // depend on httplib's request object.
        Request r{req.method, req.path, req.body, {}};
        for (const auto &[k, v] : req.headers) r.headers.emplace(k, v);
        for (const auto &[name, file] : req.files)
            r.parts.emplace(name, Request::Part{file.filename, file.content_type, file.content});
        Reply reply;
        bool found = false;
        {
            std::lock_guard lock(mutex);
            log.push_back(r);
            // A script with no replies falls through to the route, as if none were set.
            if (auto s = scripts.find(req.path); s != scripts.end() && !s->second.first.empty()) {
                auto &[replies, next] = s->second;
                reply = replies[std::min(next, replies.size() - 1)];
                ++next;
                found = true;
            }
        }
        if (!found) {
            // The handler is copied and called without the lock, so a handler may call route,
            // script or requests without blocking on the same non-recursive mutex.
            Handler handler;
            {
                std::lock_guard lock(mutex);
                if (auto h = routes.find(req.path); h != routes.end()) handler = h->second;
            }
            if (handler) {
                reply = handler(r);
                found = true;
            }
        }
        if (!found) reply = Reply{404, R"({"error":"not found"})", "application/json"};
        // Waiting on the condition variable instead of sleeping lets the destructor end a held or
        // delayed reply at once; in that case nothing is sent.
        if (reply.hang || reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            if (reply.hang)
                stopped.wait(lock, [this] { return stopping; });
            else
                stopped.wait_for(lock, reply.delay, [this] { return stopping; });
            if (stopping) return;
        }
        res.status = reply.status;
        for (const auto &[name, value] : reply.headers) res.set_header(name, value);
        if (reply.pieces.empty()) {
            res.set_content(reply.body.toStdString(), reply.contentType);
            return;
        }
        // The pieces are copied into the provider because it runs after handle returns. Returning
        // false ends the response; with cut set that happens after the last piece, so the stream
        // stops without its proper end.
        res.set_chunked_content_provider(
            reply.contentType, [this, pieces = reply.pieces, cut = reply.cut](size_t, httplib::DataSink &sink) {
                for (const Reply::Piece &piece : pieces) {
                    if (piece.after.count() > 0) {
                        std::unique_lock lock(mutex);
                        // wait_for returns true only when stopping was set, which ends the stream.
                        if (stopped.wait_for(lock, piece.after, [this] { return stopping; })) return false;
                    }
                    if (!sink.write(piece.bytes.constData(), size_t(piece.bytes.size()))) return false;
                }
                if (cut) return false;
                sink.done();
                return true;
            });
    }
};

LoopbackServer::LoopbackServer() : d(std::make_unique<Impl>()) {
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Delete(".*", handler);
    // Eight worker threads let several requests be held or delayed at once without blocking the
    // others.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // The port is known before the accept thread starts, so url() and port() work as soon as the
    // constructor returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the join would hang.
    while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(d->mutex);
        // stopping is set under the mutex, so a waiter cannot miss it between checking it and
        // starting to wait.
        d->stopping = true;
    }
    d->stopped.notify_all();
    // Order matters: waiters are woken first so their connections end, then the accept loop is
    // stopped and its thread joined.
    d->server.stop();
    if (d->thread.joinable()) d->thread.join();
}

void LoopbackServer::route(const std::string &path, Handler handler) {
    std::lock_guard lock(d->mutex);
    d->routes[path] = std::move(handler);
}

void LoopbackServer::script(const std::string &path, std::vector<Reply> replies) {
    std::lock_guard lock(d->mutex);
    // Setting a script again restarts it at its first reply.
    d->scripts[path] = {std::move(replies), 0};
}

QUrl LoopbackServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->port)); }
int LoopbackServer::port() const { return d->port; }

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(d->mutex);
    return d->log;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests(const std::string &path) const {
    std::lock_guard lock(d->mutex);
    std::vector<Request> out;
    for (const auto &r : d->log)
        if (r.path == path) out.push_back(r);
    return out;
}

void LoopbackServer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

LoopbackServer::Reply LoopbackServer::json(const QByteArray &body, int status) {
    return Reply{status, body, "application/json"};
}

LoopbackServer::Reply LoopbackServer::streamed(const std::vector<QByteArray> &pieces, const std::string &contentType,
                                               std::chrono::milliseconds gap, bool cut) {
    Reply reply{200, {}, contentType};
    for (const QByteArray &bytes : pieces)
        reply.pieces.push_back({reply.pieces.empty() ? std::chrono::milliseconds(0) : gap, bytes});
    reply.cut = cut;
    return reply;
}

std::string LoopbackServer::Request::header(const std::string &name) const {
    for (const auto &[k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

// Gives a loopback port that is bound but never listened on, so connecting to it fails. The static
// keeps that port taken for the whole run, and any failure to get it aborts.
int deadPort() {
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            std::abort();
        return int(ntohs(address.sin_port)); // the socket stays open until the program ends
    }();
    return port;
}
