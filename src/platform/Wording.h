#pragma once

#include <QString>
#include <optional>

// The systems whose words the app speaks. The texts that name the platform (macOS, the Mac,
// AppKit, Apple's apps, System Settings, a DMG) come in one version per platform; every other
// word is the same on both.
enum class Platform { macOS, linuxDesktop };

namespace Wording {
// The platform the app was built for, unless a test has chosen one.
Platform current();
// Tests read both versions of a text on one machine; nullopt goes back to the build's platform.
void setCurrentForTesting(std::optional<Platform> platform);

// The text of the current platform.
inline QString pick(const QString &macOS, const QString &linuxDesktop) {
    return current() == Platform::macOS ? macOS : linuxDesktop;
}
inline QString pick(const char16_t *macOS, const char16_t *linuxDesktop) {
    return QString::fromUtf16(current() == Platform::macOS ? macOS : linuxDesktop);
}
} // namespace Wording
