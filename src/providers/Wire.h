#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

// Small helpers both model clients share.
namespace Wire {

// Appends `path` ("api/chat") to the base URL's path with exactly one "/" between them; a
// base that already has a path keeps it.
QUrl appendingPath(const QUrl &base, const QString &path);

// The bytes as text, or nothing when they are not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes);

// A JSON POST. Throws JSONError when the body cannot be written.
HttpRequest jsonPost(const QUrl &url, const JSONValue::Object &body, std::chrono::milliseconds timeout);

// A JSON array of numbers as an embedding; nothing when an element is not a number or is
// beyond what a 32-bit float can hold (it would poison every similarity).
std::optional<Embedding> embeddingFrom(const JSONValue &vector);

// Model requests time out after 60 seconds without progress.
inline constexpr std::chrono::milliseconds postTimeout{60'000};

} // namespace Wire
