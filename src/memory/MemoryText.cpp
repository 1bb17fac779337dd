/*
 * Splits text into lower-cased word tokens and counts grapheme clusters, for the MemoryText
 * functions and TokenIndex. forEachToken is the one tokenizer: it takes a fast path for all-ASCII
 * text and otherwise normalises to NFC and lower-cases before walking code points, so tokens(),
 * intern() and lookup() agree on what a token is. TokenIndex numbers each distinct token string in
 * the order it is first seen.
 */
#include "memory/MemoryText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Steps from boundary to boundary and stops once stopAt clusters are counted, so a caller never
// pays for segmenting more than it needs.
int graphemes(const QString &text, int stopAt) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (count < stopAt && finder.toNextBoundary() != -1) ++count;
    return count;
}

// Marks and the two listed code points count as word characters only once a token has started, so
// they stay with the letter before them but cannot begin a token.
bool isExtender(char32_t cp) {
    switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return cp == 0x200C || cp == 0x200D;
    }
}

bool isAsciiWord(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// Calls `emit(std::u16string_view)` for every token of `text`, lower-cased, repeats included.
template <typename Emit> void forEachToken(const QString &text, Emit emit) {
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    if (std::all_of(s, s + n, [](char16_t c) { return c < 0x80; })) {
        // Plain ASCII: no normalisation to do, and lower-casing is per letter.
        std::u16string token;
        // Runs to i == n so that the token still open at the end of the text is emitted by the
        // else branch.
        for (qsizetype i = 0; i <= n; ++i) {
            if (i < n && isAsciiWord(s[i])) {
                token += (s[i] >= u'A' && s[i] <= u'Z') ? char16_t(s[i] + 32) : s[i];
            } else if (!token.empty()) {
                emit(std::u16string_view(token));
                token.clear();
            }
        }
        return;
    }
    // Lower-casing can change the length, so everything below indexes `lower`, never `text`.
    const QString lower = text.normalized(QString::NormalizationForm_C).toLower();
    const char16_t *p = reinterpret_cast<const char16_t *>(lower.utf16());
    const qsizetype m = lower.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i < m;) {
        char32_t cp = p[i];
        qsizetype width = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < m && QChar::isLowSurrogate(p[i + 1])) {
            cp = QChar::surrogateToUcs4(p[i], p[i + 1]);
            width = 2;
        }
        const bool word =
            cp < 0x80 ? isAsciiWord(char16_t(cp)) : (QChar::isLetterOrNumber(cp) || (start >= 0 && isExtender(cp)));
        if (word) {
            if (start < 0) start = i;
        } else if (start >= 0) {
            // The view points into `lower`, which dies when this function returns, so each emit
            // callback copies whatever it keeps.
            emit(std::u16string_view(p + start, size_t(i - start)));
            start = -1;
        }
        i += width;
    }
    if (start >= 0) emit(std::u16string_view(p + start, size_t(m - start)));
}

} // namespace

namespace MemoryText {

bool hasAtLeastCharacters(const QString &text, int count) {
    if (count <= 0) return true;
    if (text.size() < count) return false; // a cluster holds at least one code unit
    // Segmenting a long text whole is wasted work: a short prefix that already holds more
    // clusters than needed settles it (only its last cluster could continue past the cut).
    constexpr qsizetype kPrefix = 64;
    if (text.size() > kPrefix) {
        // With count 3, finding 4 clusters in the first 64 code units means the first 3 are whole,
        // so the answer is true without segmenting the rest.
        const int inPrefix = graphemes(text.left(kPrefix), count + 1);
        if (inPrefix > count) return true;
    }
    return graphemes(text, count) >= count;
}

QStringList tokens(const QString &text) {
    QStringList out;
    forEachToken(text, [&out](std::u16string_view token) {
        out.append(QString(reinterpret_cast<const QChar *>(token.data()), qsizetype(token.size())));
    });
    out.removeDuplicates();
    return out;
}

} // namespace MemoryText

std::vector<quint32> TokenIndex::intern(const QString &text) {
    std::vector<quint32> ids;
    forEachToken(text, [this, &ids](std::u16string_view token) {
        auto it = m_ids.find(token);
        // Numbers are the map's size at insertion, giving 0, 1, 2 in order of first sight. E.g.
        // "the cat the" on an empty index numbers "the" 0 and "cat" 1 and returns [0, 1].
        if (it == m_ids.end()) it = m_ids.emplace(std::u16string(token), quint32(m_ids.size())).first;
        ids.push_back(it->second);
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<quint32> TokenIndex::lookup(const QString &query, int &distinct) const {
    std::vector<std::u16string> words;
    forEachToken(query, [&words](std::u16string_view token) { words.emplace_back(token); });
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    distinct = int(words.size());
    std::vector<quint32> ids;
    // Ids follow the words' sorted order, not ascending by number; query words no text has are
    // counted in distinct but yield no id.
    for (const std::u16string &word : words) {
        const auto it = m_ids.find(std::u16string_view(word));
        if (it != m_ids.end()) ids.push_back(it->second);
    }
    return ids;
}
