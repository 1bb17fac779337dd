/*
 * Shows messages raised elsewhere in English in the interface's language, at the moment they are
 * shown. Each known English text is compiled once into an anchored regular expression whose "%N"
 * markers become captures. shown() tries these patterns in the order of `known`, translates the
 * first text that matches, and puts the captured pieces back into the translation's markers. Each
 * captured piece goes through shown() itself first, so a known text carried inside another is
 * translated as well. Text that matches no pattern comes back unchanged.
 */
#include "providers/ServerWords.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>

// The English texts below are the ones the providers, the status line, the network, the tool
// servers, the music player and the update check raise, listed again so that lupdate offers them
// for translation. A "%1" stands for a name, a number or a server's own message, which is put
// back into the translation unchanged (itself shown translated when it is a known text). A text
// changed where it is raised shows in English until it is changed here too.
namespace {

// The context must equal the one given to QT_TRANSLATE_NOOP in the same entry, since it is also
// the context passed to QCoreApplication::translate when the text is shown.
struct Known {
    const char *context;
    const char *english;
};

// The order here is the order shown() searches in, and the first match wins, so a broad pattern
// such as "%1 could not be started: %2" can take a text that a later, narrower entry was meant
// for.
const Known known[] = {
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Connected · model missing")},
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Connected · server error")},
    {"ModelStatus", QT_TRANSLATE_NOOP("ModelStatus", "Offline")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama is not reachable. Open Ollama, then try again.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "No local chat model is installed. Run: ollama pull qwen3:4b")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords",
                       "%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama says: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Ollama returned an invalid response: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Gateway error: %1")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "This build has no Vercel AI Gateway key.")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords",
                       "The Vercel AI Gateway address must start with https:// (plain http is allowed only to this "
                       "computer).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The gateway has no model %1. Pick another model in Settings.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Using %1…")},
    // The network (platform/HttpClient).
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The request was cancelled.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The request timed out.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server’s reply was larger than %1 MiB.")},
    // The tool servers (toolservers/).
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server sent a message larger than 8 MiB; it was skipped.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The connection was closed.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server is not connected.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Stopped.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server did not answer within %1 s.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server answered with an error: %1 (%2)")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords",
                       "The server speaks protocol version “%1”, which this app does not know (it knows %2).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "%1 could not be started: %2")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server crashed.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server exited (code %1).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server ended the session (HTTP 404).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The server answered HTTP %1.")},
    // The tool-server file's faults (toolservers/ToolServerConfig).
    {"ToolServerConfig", QT_TRANSLATE_NOOP("ToolServerConfig", "%1 cannot be read: %2")},
    {"ToolServerConfig", QT_TRANSLATE_NOOP("ToolServerConfig", "%1 is larger than 1 MiB.")},
    {"ToolServerConfig",
     QT_TRANSLATE_NOOP("ToolServerConfig", "The tool-server file is not valid JSON (at character %1: %2).")},
    {"ToolServerConfig", QT_TRANSLATE_NOOP("ToolServerConfig", "The tool-server file has no \"mcpServers\" object.")},
    {"ToolServerConfig", QT_TRANSLATE_NOOP("ToolServerConfig", "The server \"%1\" is not an object.")},
    {"ToolServerConfig",
     QT_TRANSLATE_NOOP("ToolServerConfig", "%1: only https addresses, or http on this computer, are used.")},
    {"ToolServerConfig", QT_TRANSLATE_NOOP("ToolServerConfig", "%1: neither a \"command\" nor a \"url\" is given.")},
    // The update check (updates/UpdateChecker).
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "Something went wrong while checking for updates.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The update information could not be read.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The update information is missing “%1”.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The update information has an invalid “%1”.")},
    {"ServerWords",
     QT_TRANSLATE_NOOP("ServerWords", "The update feed address is missing or is not a secure (https) address.")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The update server sent a bad response (HTTP %1).")},
    {"ServerWords", QT_TRANSLATE_NOOP("ServerWords", "The update’s download address is not a secure (https) address.")},
    // The music player (integrations/MediaMusicPlayer); "%2" is the player's own reason, with its full stop.
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The music stopped: “%1” could not be played further.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The music stopped: “%1” could not be played further: %2")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The station “%1” stopped playing.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "There is nothing queued to play.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "There is no next track in the queue.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The file “%1” is no longer there.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The file “%1” cannot be read.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "There is no audio output to play on: no sound device was found.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The file “%1” did not start playing within %2 seconds.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The stream “%1” did not start playing within %2 seconds.")},
    {"MusicWords",
     QT_TRANSLATE_NOOP("MusicWords",
                       "The file “%1” cannot be played: it is not in an audio format the player supports.")},
    {"MusicWords",
     QT_TRANSLATE_NOOP("MusicWords",
                       "The file “%1” cannot be played: it is not in an audio format the player supports: %2")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The stream “%1” is not in an audio format the player supports.")},
    {"MusicWords",
     QT_TRANSLATE_NOOP("MusicWords", "The stream “%1” is not in an audio format the player supports: %2")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The stream “%1” cannot be reached.")},
    {"MusicWords", QT_TRANSLATE_NOOP("MusicWords", "The stream “%1” cannot be reached: %2")},
    {"MusicWords",
     QT_TRANSLATE_NOOP("MusicWords", "The playlist “%1” has nothing that may be played: only web streams and files "
                                     "in the music folder are.")},
};

// `text` points into the static `known` array, so it stays valid for the life of the program;
// `groups[N - 1]` is the capture number that holds "%N".
struct Pattern {
    const Known *text;
    QRegularExpression match;
    QList<int> groups; // the capture that holds "%1", "%2"…
};

// "%1 is … `ollama pull %1` …" → "^(.+) is … `ollama pull \1` …$"; each further number its own capture.
Pattern patternOf(const Known &text) {
    // Only one digit is read, so "%10" would be taken as "%1" followed by a literal "0"; filled()
    // reads markers the same way.
    static const QRegularExpression marker(QStringLiteral("%(\\d)"));
    const QString english = QString::fromUtf8(text.english);
    QString pattern = QStringLiteral("^");
    QHash<int, int> groupOf;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &found : marker.globalMatch(english)) {
        // The literal English between markers is escaped, so characters like "(", "." or "`" match
        // themselves and not as regex syntax.
        pattern += QRegularExpression::escape(english.mid(from, found.capturedStart() - from));
        const int number = found.captured(1).toInt();
        // A marker that repeats becomes a back-reference, so both places must hold the same text:
        // "%1 is not installed … `ollama pull %1` …" gives "(.+)" first, then "\1".
        if (const auto known = groupOf.constFind(number); known != groupOf.cend()) {
            pattern += QStringLiteral("\\%1").arg(*known);
        } else {
            // Capture numbers follow first appearance: in "%1 (%2)", %1 becomes capture 1 and %2
            // capture 2.
            groupOf.insert(number, int(groupOf.size()) + 1);
            pattern += QStringLiteral("(.+)");
        }
        from = found.capturedEnd();
    }
    // Anchored at both ends, so the whole message must match, not just a part of it.
    pattern += QRegularExpression::escape(english.mid(from)) + u'$';
    // Turns the number-to-capture map into a list indexed by marker number, so the captures come
    // out in "%1, %2…" order whatever order the markers appear in the English.
    QList<int> groups(groupOf.size());
    for (auto it = groupOf.cbegin(); it != groupOf.cend(); ++it)
        if (it.key() >= 1 && it.key() <= groups.size()) groups[it.key() - 1] = it.value();
    // DotMatchesEverything lets "(.+)" take in a server's message that runs over several lines.
    return {&text, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), groups};
}

// Compiled on first use and then kept, so later calls reuse the same expressions.
const QList<Pattern> &patterns() {
    static const QList<Pattern> all = [] {
        QList<Pattern> list;
        for (const Known &text : known) list.append(patternOf(text));
        return list;
    }();
    return all;
}

// `text` with each "%N" replaced by args[N - 1] in one pass, so an argument holding "%2" stays as it is.
QString filled(const QString &text, const QStringList &args) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound check lets a trailing "%" be copied as it is. digitValue() is -1 for a
        // character that is not a digit, and a number of 0 or one past the argument count also
        // falls through to a literal copy.
        const int number = i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        if (number >= 1 && number <= args.size()) {
            out += args[number - 1];
            // Skips the digit that was just used up along with its "%".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

namespace ServerWords {

// Every known text has literal words around its markers, so each capture is shorter than the text
// it came from, and the recursion on captures ends. For example, "Gateway error: The request timed
// out." translates both the outer text and the inner one.
QString shown(const QString &english) {
    for (const Pattern &pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.match.match(english);
        if (!match.hasMatch()) continue;
        QStringList args;
        for (int group : pattern.groups) args << shown(match.captured(group));
        // The translation is looked up first and filled in afterwards, so a translator may move or
        // reorder "%1" and "%2" in the sentence.
        return filled(QCoreApplication::translate(pattern.text->context, pattern.text->english), args);
    }
    return english;
}

} // namespace ServerWords
