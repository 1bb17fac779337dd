/*
 * Gives the chat a translated copy of two kinds of assistant text that stay English everywhere
 * else: the fixed explanation of how the cat works and the tools' activity phrases. The anonymous
 * arrays are never read at run time; they only hold the English under the contexts CatExplanation
 * and ToolActivity, the same contexts the lookups pass to QCoreApplication::translate. A lookup
 * therefore finds a translation only when the assistant's text equals an entry character for
 * character. shownReply picks out the explanation by its model label and translates it line by
 * line, while activity translates one phrase and hands anything without a translation to
 * ServerWords.
 */
#include "chat/CatWords.h"

#include "providers/ServerWords.h"

#include <QCoreApplication>
#include <QStringList>

// The English texts below are the assistant's own, listed again only so that lupdate offers
// them for translation; what is looked up at run time is always the text the assistant gave,
// so a text changed there shows in English until its translation is refreshed.
namespace {

// AssistantEngine's explanation of how the cat works, one entry per line it joins.
[[maybe_unused]] const char *const explanationLines[] = {
    QT_TRANSLATE_NOOP("CatExplanation", "Tiny transparent-cat explanation:"),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. "
                      "I’m not watching your screen, recording your keyboard, listening to your microphone, reading "
                      "random files, browsing the web, or quietly babysitting the rest of your computer."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "I’m a small floating Qt app. My body, animations, settings, and memory file live on this "
                      "computer. I’m not watching your screen, recording your keyboard, listening to your microphone, "
                      "reading random files, browsing the web, or quietly babysitting the rest of your computer."),
    QT_TRANSLATE_NOOP("CatExplanation", "My “thinking brain” depends on the setting you choose:"),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets "
                      "retrieved from my local memory, and text used to find those memories to the configured cloud "
                      "model services. They send the answer back. Dodav does not copy the conversation into her own "
                      "cloud database or maintain her own cloud chat logs."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "• Local Ollama: those model and memory-search requests go to the Ollama server you configured "
                      "instead, which can keep the thinking local when it runs on your Mac."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "• Local Ollama: those model and memory-search requests go to the Ollama server you configured "
                      "instead, which can keep the thinking local when it runs on this computer."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "I keep conversation memory in a file on your Mac so I can retrieve useful context later. In "
                      "gateway mode, relevant pieces of that memory can be included in a model request—so “stored "
                      "locally” does not mean they can never be sent to the selected model. Also, I can’t honestly "
                      "promise that the gateway or underlying model host keeps zero operational logs unless that "
                      "external service has been separately configured and verified for zero data retention."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "I keep conversation memory in a file on this computer so I can retrieve useful context later. "
                      "In gateway mode, relevant pieces of that memory can be included in a model request—so “stored "
                      "locally” does not mean they can never be sent to the selected model. Also, I can’t honestly "
                      "promise that the gateway or underlying model host keeps zero operational logs unless that "
                      "external service has been separately configured and verified for zero data retention."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "Optional integrations are individually controlled in Settings. When enabled, I can create or "
                      "update Apple Notes after an explicit request, read Calendar when you ask about your schedule, "
                      "create Calendar events only when explicitly asked, and control Apple Music playback when asked. "
                      "Disabled integrations are removed from the tools my model can use. I don’t have tools for your "
                      "browser, email, messages, screen, microphone, or arbitrary files."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "Optional integrations are individually controlled in Settings. When enabled, I can create or "
                      "update notes in your notes folder after an explicit request, read Calendar when you ask about "
                      "your schedule, create Calendar events only when explicitly asked, and control the music player "
                      "when asked. Disabled integrations are removed from the tools my model can use. I don’t have "
                      "tools for your browser, email, messages, screen, microphone, or arbitrary files."),
    QT_TRANSLATE_NOOP("CatExplanation",
                      "The app has authentication information needed to reach its configured service, but I will never "
                      "display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, "
                      "absolutely not."),
};

// The tools' activity phrases, as the first frame shows them and as the later frames go on.
[[maybe_unused]] const char *const activityPhrases[] = {
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is checking your calendar"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s checking your calendar"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is adding an event to your calendar"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s adding an event to your calendar"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is talking to Apple Music"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s talking to Apple Music"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is talking to the music player"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s talking to the music player"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is writing to Apple Notes"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s writing to Apple Notes"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is writing to your notes"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s writing to your notes"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is updating an Apple Note"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s updating an Apple Note"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is updating a note"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s updating a note"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is saving that to her memory"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s saving that to her memory"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is changing her look"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s changing her look"),
    QT_TRANSLATE_NOOP("ToolActivity", "Dodav is using a tool"),
    QT_TRANSLATE_NOOP("ToolActivity", "and now she’s using a tool"),
};

// Translates a multi-line text one line at a time, because the entries are per line rather than
// per reply. Example: "A\n\nB" splits into "A", "", "B"; A and B are looked up, the empty middle
// part is left alone, and the join gives back both line breaks, so blank lines between paragraphs
// survive. translate returns its source when it has no translation, so a reply with one unknown
// line shows that line in English and the rest translated.
QString translatedLines(const char *context, const QString &english) {
    QStringList lines = english.split(u'\n');
    // translate takes the source as UTF-8 bytes; the temporary QByteArray lives until the end of
    // the statement, so its pointer stays valid for the call. Typographic quotes and apostrophes
    // must match the entries exactly, or the line stays English.
    for (QString &line : lines)
        if (!line.isEmpty()) line = QCoreApplication::translate(context, line.toUtf8().constData());
    return lines.join(u'\n');
}

} // namespace

namespace CatWords {

// Decides by the model label alone: a reply with any other label is returned unchanged even if its
// text happens to match an explanation entry. The reply passed in is never modified, so the
// English copy is still what the model reads.
QString shownReply(const AssistantReply &reply) {
    // The fixed explanation is the cat's own words to the user: shown in the user's language,
    // while the conversation the model reads keeps the English.
    if (reply.modelLabel == fixedReplyLabel) return translatedLines("CatExplanation", reply.text);
    return reply.text;
}

// Relies on QCoreApplication::translate returning its source text when no translation exists, so
// an unchanged result means the phrase has no ToolActivity entry in the current language. Example:
// a phrase listed above comes back translated when a translation is loaded, while a tool server's
// phrase has no entry, comes back equal and goes to ServerWords::shown. With no translation loaded
// at all, the app's own phrases take that second path as well.
QString activity(const QString &english) {
    const QString shown = QCoreApplication::translate("ToolActivity", english.toUtf8().constData());
    // Not a tool of the app's own: a tool server's "Using NAME…".
    return shown == english ? ServerWords::shown(english) : shown;
}

} // namespace CatWords
