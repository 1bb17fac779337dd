/*
 * Shared helpers for the provider tests: awaiting a task that must fail with a given error,
 * reading request bodies as JSON, building tag listings, making a reply that hangs, and turning
 * UTF-8 literals into QString.
 */
#pragma once

#include "model/JSONValue.h"
#include "platform/HttpClient.h"
#include "model/MizzError.h"
#include "support/Await.h"
#include "support/LoopbackServer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>

// Runs the task and returns the description of the MizzError of type E it must throw.
template <typename E, typename T>
QString failureText(QCoro::Task<T> &&task) {
    // Another MizzError type, or no error at all, records a non-fatal failure and returns empty
    // text, so callers that check isEmpty fail too. Exceptions that are not MizzError propagate.
    try {
        await(std::move(task));
    } catch (const E &error) {
        return error.description();
    } catch (const MizzError &other) {
        ADD_FAILURE() << "unexpected error type " << typeid(other).name() << ": " << other.description().toStdString();
        return {};
    }
    ADD_FAILURE() << "expected a failure";
    return {};
}

inline JSONValue bodyOf(const LoopbackServer::Request &request) { return JSONValue::fromJson(request.bodyBytes()); }

inline QByteArray tagsListing(const QStringList &names) {
    JSONValue::Array models;
    for (const QString &name : names) models.append(JSONValue::Object{{QStringLiteral("name"), name}});
    return JSONValue(JSONValue::Object{{QStringLiteral("models"), models}}).toJson();
}

inline LoopbackServer::Reply hangingReply() {
    LoopbackServer::Reply reply;
    // A hanging reply lets tests exercise timeouts and cancellation.
    reply.hang = true;
    return reply;
}

inline QString str(const char *utf8) { return QString::fromUtf8(utf8); }
