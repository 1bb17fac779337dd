#include "memory/MemoryText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace MemoryText {

namespace {

int graphemes(const QString &text, int stopAt) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (count < stopAt && finder.toNextBoundary() != -1) ++count;
    return count;
}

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

} // namespace

bool hasAtLeastCharacters(const QString &text, int count) {
    if (count <= 0) return true;
    if (text.size() < count) return false; // a cluster holds at least one code unit
    // Segmenting a long text whole is wasted work: a short prefix that already holds more
    // clusters than needed settles it (only its last cluster could continue past the cut).
    constexpr qsizetype kPrefix = 64;
    if (text.size() > kPrefix) {
        const int inPrefix = graphemes(text.left(kPrefix), count + 1);
        if (inPrefix > count) return true;
    }
    return graphemes(text, count) >= count;
}

QStringList tokens(const QString &text) {
    const QString lower = text.normalized(QString::NormalizationForm_C).toLower();
    QStringList out;
    const QChar *s = lower.constData();
    const qsizetype n = lower.size();
    qsizetype start = -1;
    for (qsizetype i = 0; i < n;) {
        char32_t cp = s[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(cp) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s[i], s[i + 1]);
            width = 2;
        }
        bool word;
        if (cp < 0x80) {
            word = (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z');
        } else {
            word = QChar::isLetterOrNumber(cp) || (start >= 0 && isExtender(cp));
        }
        if (word) {
            if (start < 0) start = i;
        } else if (start >= 0) {
            out.append(lower.mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    if (start >= 0) out.append(lower.mid(start));
    out.removeDuplicates();
    return out;
}

} // namespace MemoryText

std::vector<quint32> TokenIndex::intern(const QString &text) {
    const QStringList words = MemoryText::tokens(text);
    std::vector<quint32> ids;
    ids.reserve(static_cast<size_t>(words.size()));
    for (const QString &word : words) {
        auto it = m_ids.constFind(word);
        if (it == m_ids.constEnd()) it = m_ids.insert(word, static_cast<quint32>(m_ids.size()));
        ids.push_back(it.value());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<quint32> TokenIndex::lookup(const QString &query, int &distinct) const {
    const QStringList words = MemoryText::tokens(query);
    distinct = static_cast<int>(words.size());
    std::vector<quint32> ids;
    for (const QString &word : words) {
        const auto it = m_ids.constFind(word);
        if (it != m_ids.constEnd()) ids.push_back(it.value());
    }
    return ids;
}
