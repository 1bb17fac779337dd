/*
 * Turns the exception from a failed model request into the chat's status line. reachOf first sorts
 * the exception into one of three reaches, and statusFor then maps each reach to a fixed English
 * string. Provider errors are judged by their own kind before the generic HTTP and JSON error
 * types are tried.
 */
#include "providers/ModelStatus.h"

#include "model/JSONValue.h"
#include "platform/HttpClient.h"
#include "providers/GatewayClient.h"
#include "providers/OllamaClient.h"


namespace {
enum class Reach { offline, modelMissing, serverError };

// A provider error whose kind is not listed in its switch falls through to the generic checks
// below rather than returning.
Reach reachOf(const std::exception &error) {
    if (const auto *ollama = dynamic_cast<const OllamaError *>(&error)) {
        switch (ollama->kind()) {
        case OllamaError::Kind::unavailable:
            return Reach::offline;
        case OllamaError::Kind::noModel:
        case OllamaError::Kind::modelMissing:
            return Reach::modelMissing;
        case OllamaError::Kind::serverError:
        case OllamaError::Kind::invalidResponse:
            return Reach::serverError;
        }
    }
    if (const auto *gateway = dynamic_cast<const GatewayError *>(&error)) {
        switch (gateway->kind()) {
        case GatewayError::Kind::missingBundledKey:
        // A request that never left is grouped with no server at all.
        case GatewayError::Kind::unsafeBaseURL:
            return Reach::offline;
        case GatewayError::Kind::modelMissing:
            return Reach::modelMissing;
        case GatewayError::Kind::invalidResponse:
            return Reach::serverError;
        }
    }
    // A reply too large still came from a server; any other transport failure means none answered.
    if (dynamic_cast<const ReplyTooLargeError *>(&error)) return Reach::serverError;
    if (dynamic_cast<const TransportError *>(&error)) return Reach::offline;
    if (dynamic_cast<const JSONError *>(&error)) return Reach::serverError;
    // Anything unrecognised, including plain std::exception, reads as Offline.
    return Reach::offline;
}
} // namespace

QString ModelStatus::statusFor(const std::exception &error) {
    switch (reachOf(error)) {
    case Reach::modelMissing:
        return QStringLiteral("Connected · model missing");
    case Reach::serverError:
        return QStringLiteral("Connected · server error");
    case Reach::offline:
        break;
    }
    return QStringLiteral("Offline");
}
