#pragma once

#include "model/MizzError.h"

#include <QString>

// The description of the MizzError that `call` throws, or "<no error>".
template <typename F>
QString errorOf(F &&call) {
    try {
        call();
    } catch (const MizzError &e) {
        return e.description();
    }
    return QStringLiteral("<no error>");
}
