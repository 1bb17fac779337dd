#pragma once

#include "platform/Wording.h"

#include <QRegularExpression>
#include <QString>
#include <optional>

// Speaks one platform's words until the end of the scope (or of the fixture that holds it);
// a nested one gives the outer one's platform back, the outermost the build's own.
class WordingFor {
public:
    explicit WordingFor(Platform platform)
        : m_previous(depth() > 0 ? std::optional(Wording::current()) : std::nullopt) {
        ++depth();
        Wording::setCurrentForTesting(platform);
    }
    ~WordingFor() {
        --depth();
        Wording::setCurrentForTesting(m_previous);
    }
    WordingFor(const WordingFor &) = delete;
    WordingFor &operator=(const WordingFor &) = delete;

private:
    static int &depth() {
        static int open = 0;
        return open;
    }
    std::optional<Platform> m_previous;
};

// The first word of `text` that only holds on macOS, if any: "Mac" as a word, Apple's apps,
// AppKit, System Settings, a DMG.
inline std::optional<QString> macOnlyWord(const QString &text) {
    static const QRegularExpression words(
        QStringLiteral("macOS|\\bMac\\b|AppKit|Apple Notes?|Apple Calendar|Apple Music|DMG|System Settings"));
    const QRegularExpressionMatch match = words.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured();
}
