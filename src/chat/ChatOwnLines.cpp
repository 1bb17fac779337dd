#include "chat/ChatOwnLines.h"

#include "chat/ChatPresentation.h"
#include "providers/ServerWords.h"

#include <QMap>
#include <QTextBlock>
#include <QTextDocument>

namespace {
constexpr int ownLineProperty = QTextFormat::UserProperty + 7; // the line's key, on each of its characters

// A rendered line without its leading and trailing line breaks: those are block boundaries
// outside the marked characters, and stay where they are.
QString inner(const QString &text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u'\n') ++from;
    while (to > from && text[to - 1] == u'\n') --to;
    return text.mid(from, to - from);
}
} // namespace

void ChatOwnLines::append(std::function<QString()> render, const QTextCharFormat &format) {
    QTextCharFormat marked = format;
    marked.setProperty(ownLineProperty, ++m_next);
    m_presentation.appendFormatted(render(), marked);
    m_renders.insert(m_next, std::move(render));
}

void ChatOwnLines::appendNotice(const QString &error, std::function<QString()> action, const QUrl &actionUrl) {
    m_presentation.write([&] {
        append([error] { return u'\n' + ChatPresentation::tr("⚠ %1").arg(ServerWords::shown(error)) + u' '; },
               m_presentation.noticeFormat());
        append(std::move(action), m_presentation.actionFormat(actionUrl));
        m_presentation.appendFormatted(QStringLiteral("\n"), m_presentation.format(ChatStyledText::Font::base));
    });
}

void ChatOwnLines::retranslate() {
    struct Found {
        int start = -1;
        int end = -1;
        QTextCharFormat format; // the last piece's: the body, not a styled label
    };
    QMap<int, Found> found;
    const QTextDocument *document = m_presentation.document();
    if (!document) return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int key = fragment.charFormat().intProperty(ownLineProperty);
            if (key == 0 || !m_renders.contains(key)) continue;
            Found &line = found[key];
            if (line.start < 0) line.start = fragment.position();
            line.end = fragment.position() + fragment.length();
            line.format = fragment.charFormat();
        }
    }
    // Lines cleared from the transcript are gone for good.
    for (auto it = m_renders.begin(); it != m_renders.end();)
        it = found.contains(it.key()) ? std::next(it) : m_renders.erase(it);
    // From the end, so each rewrite leaves the places of the lines before it as they were.
    m_presentation.write([&] {
        for (auto it = found.cend(); it != found.cbegin();) {
            --it;
            m_presentation.rewrite(it->start, it->end - it->start, inner(m_renders.value(it.key())()), it->format);
        }
    });
}
