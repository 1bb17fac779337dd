/*
 * Turns reply text into what is spoken. `spoken` applies a fixed order of regex replacements for
 * markdown, then replaces addresses, drops emoji and collapses spaces. `SentenceSplitter::feed`
 * appends each streamed piece to a buffer and scans from `m_scanned`, so text before a found
 * boundary is never rescanned. It carries the fence, stage and code flags between calls. When the
 * buffer ends where the next piece could change the decision (a possible fence, a lone asterisk,
 * final punctuation), scanning stops there and resumes on the next feed; `flush` hands back the
 * rest and resets.
 */
#include "voice/SpeechText.h"

#include <QRegularExpression>
#include <QUrl>

namespace SpeechText {
namespace {

using Rx = QRegularExpression;

bool isEmoji(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) ||
           (c >= 0xE0020 && c <= 0xE007F) || c == 0xFE0F || c == 0x200D || c == 0x20E3;
}

QString withoutEmoji(const QString &text) {
    QString out;
    out.reserve(text.size());
    // The text is walked by whole code points, so a character above U+FFFF is tested and dropped
    // as one, not as two surrogate halves.
    for (const char32_t c : text.toUcs4())
        if (!isEmoji(c)) out.append(QString::fromUcs4(&c, 1));
    return out;
}

// A bare address is said by its host ("example.com"), never spelled out whole.
QString withHostsForAddresses(const QString &text) {
    // A match stops at whitespace, angle brackets and brackets.
    static const Rx address(QStringLiteral(R"(\bhttps?://[^\s<>()\[\]]+)"), Rx::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString url = match.captured();
        qsizetype end = match.capturedEnd();
        while (!url.isEmpty() && QStringLiteral(".,;:!?'\"").contains(url.back())) {
            url.chop(1);
            --end;
        }
        QString host = QUrl(url).host();
        if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);
        // Text between matches is copied unchanged from `from`, the end of the previous match.
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += host;
        from = end;
    }
    out += QStringView(text).mid(from);
    return out;
}

bool isClosing(QChar c) { return QStringLiteral("\"'’”»)]*_").contains(c); }
bool isTerminal(QChar c) { return QStringLiteral(".!?…。！？").contains(c); }

// The word before a period that does not end a sentence.
bool isAbbreviation(QStringView word) {
    static const QStringList known{QStringLiteral("e.g"),    QStringLiteral("i.e"), QStringLiteral("mr"),
                                   QStringLiteral("mrs"),    QStringLiteral("ms"),  QStringLiteral("dr"),
                                   QStringLiteral("prof"),   QStringLiteral("st"),  QStringLiteral("vs"),
                                   QStringLiteral("cf"),     QStringLiteral("jr"),  QStringLiteral("sr"),
                                   QStringLiteral("approx"), QStringLiteral("fig")};
    // A lone capital letter is taken for an initial.
    if (word.size() == 1 && word[0].isUpper()) return true; // an initial: "J. R. R."
    // The comparison is lowercased, so "Dr" and "DR" match; `feed` passes words with their inner
    // periods, such as "e.g".
    return known.contains(word.toString().toLower());
}

} // namespace

QString spoken(const QString &text) {
    // With dots matching newlines and no multiline option, `$` is the end of the text, so an
    // unclosed fence in a reply cut short still becomes a single "code" up to the end.
    static const Rx fence(QStringLiteral("```[^\\n]*(\\n.*?(```|$)|$)"), Rx::DotMatchesEverythingOption);
    static const Rx heading(QStringLiteral(R"(^[ \t]{0,3}#{1,6}[ \t]+)"), Rx::MultilineOption);
    static const Rx quote(QStringLiteral(R"(^[ \t]*(>[ \t]?)+)"), Rx::MultilineOption);
    static const Rx bullet(QStringLiteral(R"(^[ \t]*[-*+•][ \t]+)"), Rx::MultilineOption);
    static const Rx rule(QStringLiteral(R"(^[ \t]*([-*_][ \t]*){3,}$)"), Rx::MultilineOption);
    static const Rx codeSpan(QStringLiteral("`+[^`\\n]*`+"));
    static const Rx image(QStringLiteral(R"(!\[([^\]\n]*)\]\([^)\n]*\))"));
    static const Rx link(QStringLiteral(R"(\[([^\]\n]+)\]\([^)\n]*\))"));
    // A single asterisk pair is dropped with its text unless a word character or another asterisk
    // touches it: "*waves* hi" loses "*waves*", while in "2*3*4" the first star follows a digit
    // and is kept.
    static const Rx stage(QStringLiteral(R"((?<![*\w])\*(?!\*)[^*\n]+\*(?!\*))"));
    static const Rx strong(QStringLiteral(R"(\*\*|__|~~)"));
    // Underscores count only at word edges, so snake_case names keep theirs.
    static const Rx underscores(QStringLiteral(R"((?<!\w)_([^_\n]+)_(?!\w))"));
    static const Rx spaces(QStringLiteral(R"(\s+)"));

    QString s = text;
    // Fences go before code spans so their backticks are not read as spans, and rules before
    // bullets so "- - -" is not taken as a bullet. Links are replaced by their text before bare
    // addresses are shortened to hosts.
    s.replace(fence, QStringLiteral(" code "));
    s.replace(rule, QString());
    s.replace(heading, QString());
    s.replace(quote, QString());
    s.replace(bullet, QString());
    s.replace(codeSpan, QStringLiteral(" code "));
    s.replace(image, QStringLiteral("\\1"));
    s.replace(link, QStringLiteral("\\1"));
    s = withHostsForAddresses(s);
    s.replace(stage, QStringLiteral(" "));
    s.replace(strong, QString());
    s.replace(underscores, QStringLiteral("\\1"));
    // Marks left unpaired (a reply cut short) are not words either.
    s.remove(u'*');
    s.remove(u'`');
    s.replace(u'|', u' ');
    s = withoutEmoji(s);
    s.replace(spaces, QStringLiteral(" "));
    s = s.trimmed();
    // Nothing but punctuation is nothing to say.
    for (const QChar c : s)
        if (c.isLetterOrNumber()) return s;
    return {};
}

QStringList SentenceSplitter::feed(const QString &piece) {
    m_buffer += piece;
    QStringList sentences;
    // `cut` takes the text before `end` out of the buffer and returns 0, the new scan position,
    // because everything before it is gone; a blank piece, such as a lone newline, is dropped.
    const auto cut = [&](qsizetype end) {
        const QString sentence = m_buffer.left(end);
        m_buffer.remove(0, end);
        if (!sentence.trimmed().isEmpty()) sentences.append(sentence);
        return qsizetype(0);
    };
    // True when only spaces or tabs stand between `i` and the previous newline or the start of the
    // buffer.
    const auto atLineStart = [this](qsizetype i) {
        for (qsizetype k = i - 1; k >= 0 && m_buffer[k] != u'\n'; --k)
            if (m_buffer[k] != u' ' && m_buffer[k] != u'\t') return false;
        return true;
    };
    qsizetype i = m_scanned;
    while (i < m_buffer.size()) {
        const QChar c = m_buffer[i];
        const qsizetype left = m_buffer.size() - i;
        // Backticks at a line start may open or close a fence; with fewer than three characters
        // buffered, the decision waits for the next piece.
        if (c == u'`' && atLineStart(i)) {
            if (left < 3) break; // may become a fence
            if (m_buffer[i + 1] == u'`' && m_buffer[i + 2] == u'`') {
                m_inFence = !m_inFence;
                i += 3;
                continue;
            }
        }
        if (c == u'\n') {
            // Stage directions and code spans end at a line break. Outside a fence the break ends
            // a sentence; inside one it does not, so a block's lines gather until the closing
            // fence.
            m_inStage = m_inCode = false;
            i = m_inFence ? i + 1 : cut(i + 1);
            continue;
        }
        if (m_inFence) {
            ++i;
            continue;
        }
        if (c == u'`') {
            m_inCode = !m_inCode;
            ++i;
            continue;
        }
        if (c == u'*' && !m_inCode) {
            // A last buffered star may turn out to be the first half of "**".
            if (left < 2) break; // "*" or "**"
            if (m_buffer[i + 1] == u'*') {
                i += 2;
                continue;
            }
            // A bullet ("* item") opens no stage direction.
            if (!(m_buffer[i + 1].isSpace() && atLineStart(i))) m_inStage = !m_inStage;
            ++i;
            continue;
        }
        if (m_inStage || m_inCode || !isTerminal(c)) {
            ++i;
            continue;
        }
        // Further terminals and closing marks stay with the sentence, so in 'He said "no." Then'
        // the cut comes after '."'.
        qsizetype j = i + 1;
        while (j < m_buffer.size() && (isTerminal(m_buffer[j]) || isClosing(m_buffer[j]))) ++j;
        if (j == m_buffer.size()) break; // "3." may go on as "3.5"
        // Punctuation followed by a non-space, as in "3.5" or the inner period of "e.g", ends
        // nothing; scanning goes on after the run.
        if (!m_buffer[j].isSpace()) {
            i = j;
            continue;
        }
        if (c == u'.') {
            qsizetype w = i;
            while (w > 0 && (m_buffer[w - 1].isLetterOrNumber() || m_buffer[w - 1] == u'.')) --w;
            const QStringView word = QStringView(m_buffer).mid(w, i - w);
            bool listNumber = !word.isEmpty() && atLineStart(w);
            for (const QChar d : word) listNumber = listNumber && d.isDigit();
            if (isAbbreviation(word) || listNumber) {
                i = j;
                continue;
            }
        }
        // The cut stops before the whitespace, which stays at the start of the buffer.
        i = cut(j);
    }
    // The next feed resumes here, with the flags describing the text before this point.
    m_scanned = i;
    return sentences;
}

QString SentenceSplitter::flush() {
    // The rest is handed back unsplit and may be blank; all state is cleared with it.
    const QString rest = m_buffer;
    reset();
    return rest;
}

void SentenceSplitter::reset() {
    m_buffer.clear();
    m_scanned = 0;
    m_inFence = m_inStage = m_inCode = false;
}

} // namespace SpeechText
