#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace MemoryText {

// True when `text` holds at least `count` user-perceived characters (grapheme clusters).
bool hasAtLeastCharacters(const QString &text, int count);

// The distinct lower-cased runs of Unicode letters and numbers in `text`; everything else
// (space, punctuation, symbols, emoji) separates them. Combining marks stay with their letter,
// and composed and decomposed accents give the same token.
QStringList tokens(const QString &text);

} // namespace MemoryText

// Numbers the tokens of a store's records so that scoring compares integers, not strings.
// A token's number never changes while the index lives, so cached token lists stay valid.
class TokenIndex {
public:
    // Sorted, distinct numbers of the tokens of `text`, numbering new tokens.
    std::vector<quint32> intern(const QString &text);
    // Numbers of the query's tokens that some interned text has; `distinct` receives how many
    // distinct tokens the query has in all (known or not).
    std::vector<quint32> lookup(const QString &query, int &distinct) const;
    void clear() { m_ids.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
    };
    std::unordered_map<std::u16string, quint32, Hash, Equal> m_ids;
};
