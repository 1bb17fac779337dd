#pragma once

#include <QString>
#include <exception>

// The chat's status line after a model request failed: it tells apart a server that answered
// from one that could not be reached.
namespace ModelStatus {

// "Connected · model missing" when the server answered that the model is not there,
// "Connected · server error" for any other answer (an error, an unreadable reply), "Offline"
// when no server was reached (or the request never left: no key, an unsafe address). English,
// like the errors: ServerWords shows it in the interface's language.
QString statusFor(const std::exception &error);

} // namespace ModelStatus
