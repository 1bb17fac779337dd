/*
 * Pure helpers for the chat panel: translated phrases and greeting, the window's position beside
 * the pet, the text of the thinking line, and the splitting of text into grapheme groups for
 * typing. None of them keeps state between calls.
 */
#include "chat/ChatPanelLogic.h"

#include "chat/CatWords.h"
#include "platform/Wording.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace ChatPanelLogic {

QStringList thinkingPhrases() {
    return {
        QCoreApplication::translate("ChatPanelLogic", "Dodav is batting ideas around"),
        QCoreApplication::translate("ChatPanelLogic", "and now she’s consulting her whiskers"),
        QCoreApplication::translate("ChatPanelLogic", "she’s still chasing down a thought"),
        QCoreApplication::translate("ChatPanelLogic", "and now she’s kneading the problem"),
        QCoreApplication::translate("ChatPanelLogic", "she’s staring thoughtfully into space"),
    };
}

QString greeting() {
    return Wording::pick(
        QCoreApplication::translate(
            "ChatPanelLogic",
            "Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things "
            "through, remember things, create and update Apple Notes, check your calendar, play music, and change my "
            "look. We could start by making sure my color sparks joy.\n\nTiny pawnote — I choose not to browse the "
            "web. I simply don’t have time for live or current events; I’m very busy being a cat.\n"),
        QCoreApplication::translate(
            "ChatPanelLogic",
            "Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things "
            "through, remember things, create and update notes, check your calendar, play music, and change my "
            "look. We could start by making sure my color sparks joy.\n\nTiny pawnote — I choose not to browse the "
            "web. I simply don’t have time for live or current events; I’m very busy being a cat.\n"));
}

// Example: pet (100,500,80,80), window 300×200, visible (0,0,1200,800). petMidX is 140, so x =
// −10, which is clamped to 0. y = 500−10−200 = 290 fits above the pet, giving (0,290).
QPoint placement(const QRect &pet, const QSize &window, const QList<ScreenArea> &screens) {
    // Used only when no screens are given; otherwise the first screen touching the pet wins, or
    // the first listed.
    QRect visible(0, 0, 1200, 800);
    if (!screens.isEmpty()) {
        visible = screens.first().available;
        for (const ScreenArea &screen : screens) {
            if (screen.frame.intersects(pet)) {
                visible = screen.available;
                break;
            }
        }
    }
    // Exclusive edges: QRect's right()/bottom() are one short of them.
    const int visibleRight = visible.x() + visible.width();
    const int visibleBottom = visible.y() + visible.height();
    const int petMidX = pet.x() + pet.width() / 2;

    int x = petMidX - window.width() / 2;
    x = std::min(std::max(x, visible.x()), visibleRight - window.width());

    int y = pet.y() - 10 - window.height();               // above the pet
    // Pet at y=100, 80 high: above would be −110, so the window goes below, at 190, and is then
    // clamped to the bottom edge.
    if (y < visible.y()) y = pet.y() + pet.height() + 10; // no room: below it
    y = std::min(std::max(y, visible.y()), visibleBottom - window.height());
    return {x, y};
}

// Example: frame 23 with no activity picks phrase 23/10 = 2 (modulo the count) and appends 23%4 =
// 3 dots. The dots cycle 0–3, and the phrase changes every 10 frames.
QString thinkingText(int frame, const std::optional<QString> &toolActivity, const QStringList &phrases) {
    QString line;
    if (toolActivity)
        line = *toolActivity;
    else if (!phrases.isEmpty())
        line = phrases.at((frame / 10) % phrases.size());
    return u'\n' + line + QString(frame % 4, u'.') + u'\n';
}

QString toolActivityText(int frame, const QString &text) {
    static const QString prefix = QStringLiteral("Dodav is "); // the engine's wording, always English
    // From the second frame on, the engine's prefix becomes a continuation in the cat's wording.
    if (frame >= 1 && text.startsWith(prefix))
        return CatWords::activity(QStringLiteral("and now she’s ") + text.mid(prefix.size()));
    return CatWords::activity(text);
}

// Example: "abcde", size 2 gives "ab", "cd" and "e". The last group closes early because its
// boundary reaches the text's end. A size of 1 or less gives one grapheme per chunk.
QStringList graphemeChunks(const QString &text, int size) {
    QStringList chunks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    int count = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++count < size && finder.position() < text.size()) continue;
        chunks.append(text.mid(start, finder.position() - start));
        start = finder.position();
        count = 0;
        if (start >= text.size()) break;
    }
    return chunks;
}

QString memoryTitle(int count) {
    // One is singular in every language; the other counts take each language's plural forms,
    // and English reads right with no translation loaded.
    if (count == 1) return QCoreApplication::translate("ChatPanelLogic", "Dodav remembers 1 item");
    // %n selects the translation's plural form for count; untranslated, the source reads right for
    // any count but one.
    return QCoreApplication::translate("ChatPanelLogic", "Dodav remembers %n items", nullptr, count);
}

} // namespace ChatPanelLogic
