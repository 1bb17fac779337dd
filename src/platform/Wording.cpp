/*
 * Returns the platform whose texts to show: a test's stored choice wins, otherwise the platform
 * this build targets.
 */
#include "platform/Wording.h"

namespace {
std::optional<Platform> &chosen() {
    static std::optional<Platform> platform;
    return platform;
}
} // namespace

Platform Wording::current() {
    if (chosen()) return *chosen();
#ifdef Q_OS_MACOS
    return Platform::macOS;
#else
    return Platform::linuxDesktop;
#endif
}

void Wording::setCurrentForTesting(std::optional<Platform> platform) { chosen() = platform; }
