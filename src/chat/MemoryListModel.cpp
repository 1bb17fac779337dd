/*
 * Backs the memory window's list and its search. MemoryListModel holds one Row per record, newest
 * first, with a search key: the folded text in UTF-8 and a bit set of its hashed three-byte runs.
 * setRecords loads a fresh read, and apply merges change reports. removeIds drops rows at once and
 * records their ids in m_droppedAhead, so apply does not search for them again. MemoryFilterModel
 * keeps the ascending source rows that pass the kind filter and query words, and mirrors the
 * source's reset, remove, insert and change signals.
 */
#include "chat/MemoryListModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cstring>

namespace {
// Display and accessible text are cut to this many UTF-16 units.
constexpr qsizetype shownCharacters = 140;

// Equality that first asks whether both share the same text and vector, as a reload's copies
// of unchanged records do, before comparing them character by character.
bool sameRecord(const MemoryRecord &a, const MemoryRecord &b) {
    const auto sameText = [](const QString &x, const QString &y) { return x.constData() == y.constData() || x == y; };
    const auto sameVector = [](const std::optional<Embedding> &x, const std::optional<Embedding> &y) {
        if (x.has_value() != y.has_value()) return false;
        return !x || x->constData() == y->constData() || *x == *y;
    };
    // The cheap scalar fields come first, so most differing records fail before any text is
    // compared.
    return a.id == b.id && a.kind == b.kind && a.createdAt == b.createdAt && a.lastAccessedAt == b.lastAccessedAt &&
           a.importance == b.importance && sameText(a.text, b.text) && sameVector(a.embedding, b.embedding);
}
} // namespace

MemoryListModel::MemoryListModel(QObject *parent) : QAbstractListModel(parent) {}

QString MemoryListModel::kindLabel(MemoryRecord::Kind kind) {
    switch (kind) {
    case MemoryRecord::Kind::episodic:
        return QCoreApplication::translate("MemoryListModel", "Conversation");
    case MemoryRecord::Kind::semantic:
        return QCoreApplication::translate("MemoryListModel", "Fact");
    case MemoryRecord::Kind::procedural:
        return QCoreApplication::translate("MemoryListModel", "Way of working");
    case MemoryRecord::Kind::summary:
        return QCoreApplication::translate("MemoryListModel", "Summary");
    }
    return {};
}

QString MemoryListModel::folded(const QString &text) {
    // Plain ASCII, the common case, only needs lower case.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) return text.toLower();
    // Non-ASCII text is decomposed by compatibility (NFKD), its combining marks are dropped and
    // the rest is case folded. As a result, é matches e and the ligature ﬁ matches fi.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

quint32 MemoryListModel::gramBit(const char *three) {
    // Packs three bytes into a 24-bit value, multiplies it by a fixed odd constant and keeps the
    // top gramBitsLog2 bits. Each run therefore maps to a bit index below 2^gramBitsLog2.
    const quint32 packed = quint32(uchar(three[0])) << 16 | quint32(uchar(three[1])) << 8 | uchar(three[2]);
    return (packed * 2654435761u) >> (32 - gramBitsLog2);
}

MemoryListModel::SearchKey MemoryListModel::searchKeyOf(const QString &text) {
    // One bit is set per three-byte window of the folded UTF-8. A text shorter than three bytes
    // sets none, so any query word of three or more bytes rules it out at the gram test.
    SearchKey key{folded(text).toUtf8(), QByteArray(gramBytes, '\0')};
    char *bits = key.grams.data();
    const char *bytes = key.text.constData();
    for (qsizetype i = 0; i + 3 <= key.text.size(); ++i) {
        const quint32 bit = gramBit(bytes + i);
        // bit >> 3 picks the byte and bit & 7 the bit within it: index 19 sets bit 3 of byte 2.
        bits[bit >> 3] = char(bits[bit >> 3] | (1 << (bit & 7)));
    }
    return key;
}

bool MemoryListModel::setRecords(QList<MemoryRecord> records, bool newestFirst) {
    if (newestFirst) {
        // The store keeps the oldest first, so reversed they are usually in order already.
        std::reverse(records.begin(), records.end());
        std::vector<qint64> made;
        made.reserve(size_t(records.size()));
        for (const MemoryRecord &r : std::as_const(records)) made.push_back(r.createdAt.toMSecsSinceEpoch());
        // The list is sorted only when the reversed order is not already descending by creation
        // time. stable_sort keeps records made at the same time in reversed store order.
        if (!std::is_sorted(made.begin(), made.end(), std::greater<>()))
            std::stable_sort(records.begin(), records.end(),
                             [](const MemoryRecord &a, const MemoryRecord &b) { return a.createdAt > b.createdAt; });
    }
    m_droppedAhead.clear(); // a fresh read knows what the store has
    // When the ids line up row for row, rows are updated in place with dataChanged and the model
    // is not reset. Returning false tells the caller no reset happened.
    const bool sameRows = records.size() == m_rows.size() &&
                          std::equal(records.cbegin(), records.cend(), m_rows.cbegin(),
                                     [](const MemoryRecord &r, const Row &row) { return r.id == row.record.id; });
    if (sameRows) {
        for (int i = 0; i < m_rows.size(); ++i) {
            Row &row = m_rows[i];
            if (sameRecord(row.record, records[i])) continue;
            // The search key depends only on the text, so it is rebuilt only when the text
            // differs.
            if (row.record.text != records[i].text) row.key = searchKeyOf(records[i].text);
            row.record = std::move(records[i]);
            Q_EMIT dataChanged(index(i), index(i));
        }
        return false;
    }
    QList<Row> rows;
    rows.reserve(records.size());
    for (MemoryRecord &r : records) {
        // Otherwise a new row list is built, reusing the old key of any known id whose text is
        // unchanged, and the model is reset once.
        const int known = rowOf(r.id);
        const bool sameText = known >= 0 && m_rows[known].record.text == r.text;
        SearchKey key = sameText ? m_rows[known].key : searchKeyOf(r.text);
        rows.append(Row{std::move(r), std::move(key)});
    }
    beginResetModel();
    m_rows = std::move(rows);
    // Marks the id-to-row map stale; rowOf rebuilds it on its next lookup.
    m_rowsMoved = true;
    endResetModel();
    return true;
}

void MemoryListModel::removeIds(const QSet<QUuid> &ids, QList<int> seenAt) {
    // seenAt holds rows where the caller saw these ids. Once sorted and deduplicated, a row is
    // kept only if it still holds one of the ids. If fewer rows are confirmed than there are ids,
    // rowsOf scans the whole list instead.
    std::sort(seenAt.begin(), seenAt.end());
    seenAt.erase(std::unique(seenAt.begin(), seenAt.end()), seenAt.end());
    QList<int> rows;
    for (int row : std::as_const(seenAt))
        if (row >= 0 && row < m_rows.size() && ids.contains(m_rows[row].record.id)) rows.append(row);
    if (rows.size() != ids.size()) rows = rowsOf(ids);
    // Each dropped id is remembered so that apply skips it when the store's removal report
    // arrives.
    for (int row : std::as_const(rows)) m_droppedAhead.insert(m_rows[row].record.id);
    dropRows(std::move(rows));
}

QList<int> MemoryListModel::rowsOf(const QSet<QUuid> &ids) const {
    // A forget names a few ids: comparing each row with them costs less than hashing its id.
    const QList<QUuid> few = ids.size() <= 16 ? ids.values() : QList<QUuid>();
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QUuid &id = m_rows[row].record.id;
        if (few.isEmpty() ? ids.contains(id) : few.contains(id)) rows.append(row);
    }
    return rows;
}

void MemoryListModel::dropRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    // From the bottom up, a run of neighbouring rows at a time.
    for (qsizetype i = rows.size() - 1; i >= 0;) {
        const int last = rows[i];
        while (i > 0 && rows[i - 1] == rows[i] - 1) --i;
        const int first = rows[i--];
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
    }
    if (!rows.isEmpty()) m_rowsMoved = true;
}

void MemoryListModel::apply(const MemoryChange &change) {
    // What this list dropped ahead is gone already: only the rest is looked for.
    QSet<QUuid> gone;
    // QSet::remove returns true for an id dropped ahead and consumes that mark; only the other ids
    // are searched for.
    for (const QUuid &id : change.removed)
        if (!m_droppedAhead.remove(id)) gone.insert(id);
    if (!gone.isEmpty()) dropRows(rowsOf(gone));
    for (const MemoryRecord &r : change.changed) {
        const int row = rowOf(r.id);
        // A changed record that is not in the list is inserted at the place its date gives.
        if (row < 0) {
            insertRecord(r);
            continue;
        }
        Row &known = m_rows[row];
        if (sameRecord(known.record, r)) continue;
        if (known.record.createdAt != r.createdAt) {
            // Its place in the list moves: out, then in where its date puts it.
            beginRemoveRows({}, row, row);
            m_rows.remove(row);
            endRemoveRows();
            m_rowsMoved = true;
            insertRecord(r);
            continue;
        }
        // With the same creation time the row keeps its place; only the search key is rebuilt, and
        // only if the text differs.
        if (known.record.text != r.text) known.key = searchKeyOf(r.text);
        known.record = r;
        Q_EMIT dataChanged(index(row), index(row));
    }
}

void MemoryListModel::insertRecord(MemoryRecord record) {
    m_droppedAhead.remove(record.id); // back (Undo): a later forget of it must find it
    // Newest first; before the rows made at the same time, as a fresh read of the store orders them.
    const auto at = std::partition_point(m_rows.cbegin(), m_rows.cend(), [&](const Row &row) {
        return row.record.createdAt > record.createdAt;
    });
    const int row = int(at - m_rows.cbegin());
    SearchKey key = searchKeyOf(record.text);
    beginInsertRows({}, row, row);
    m_rows.insert(row, Row{std::move(record), std::move(key)});
    m_rowsMoved = true;
    endInsertRows();
}

int MemoryListModel::rowOf(const QUuid &id) const {
    // std::exchange reads and clears the stale mark in one step. Because this const method
    // rebuilds the cache, the cache members are mutable. Between moves, each lookup is a single
    // hash find that gives -1 for an unknown id.
    if (std::exchange(m_rowsMoved, false)) {
        m_rowOfId.clear();
        m_rowOfId.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i) m_rowOfId.insert(m_rows[i].record.id, i);
    }
    return m_rowOfId.value(id, -1);
}

int MemoryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant MemoryListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const MemoryRecord &r = m_rows[index.row()].record;
    switch (role) {
    case Qt::DisplayRole:
        // One line in the list: more than a wide window shows would only cost shaping time.
        return r.text.left(shownCharacters).replace(u'\n', u' ');
    case Qt::ToolTipRole: {
        const QLocale locale;
        // Kind, both times in the short local format, and importance to two decimals, for example
        // 0.75.
        return QCoreApplication::translate("MemoryListModel", "%1 · made %2 · last used %3 · importance %4")
            .arg(kindLabel(r.kind), locale.toString(r.createdAt.toLocalTime(), QLocale::ShortFormat),
                 locale.toString(r.lastAccessedAt.toLocalTime(), QLocale::ShortFormat),
                 locale.toString(r.importance, 'f', 2));
    }
    case Qt::AccessibleTextRole:
        return kindLabel(r.kind) + QStringLiteral(": ") + r.text.left(shownCharacters);
    case RecordIdRole:
        return r.id;
    case KindRole:
        return int(r.kind);
    case SearchKeyRole:
        // The search role returns the folded key, not the record text.
        return QString::fromUtf8(m_rows[index.row()].key.text);
    default:
        return {};
    }
}

MemoryFilterModel::MemoryFilterModel(MemoryListModel *source, QObject *parent)
    : QAbstractListModel(parent), m_source(source) {
    // m_accepted holds one flag per source row, m_shown holds the ascending source rows that pass,
    // and shownAt gives a source row's position among them. Each handler below keeps these aligned
    // with the source.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_shown = filtered(false);
        endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        // The span of shown rows inside the removed range is stored here, because the rows are
        // gone by the time rowsRemoved arrives. A range with no shown row emits nothing.
        m_removedFrom = shownAt(first);
        m_removedTo = shownAt(last + 1);
        if (m_removedFrom < m_removedTo) beginRemoveRows({}, m_removedFrom, m_removedTo - 1);
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        const int count = last - first + 1;
        m_accepted.erase(m_accepted.begin() + first, m_accepted.begin() + last + 1);
        m_shown.erase(m_shown.begin() + m_removedFrom, m_shown.begin() + m_removedTo);
        // Shown source rows after the gap move up by the removed count: removing source rows 2–3
        // turns a shown 5 into 3.
        for (auto it = m_shown.begin() + m_removedFrom; it != m_shown.end(); ++it) *it -= count;
        if (m_removedFrom < m_removedTo) endRemoveRows();
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        const int count = last - first + 1;
        // The position is taken before later shown rows shift down by count. The new rows are then
        // tested, and those accepted are inserted at that position.
        const int at = shownAt(first);
        for (auto it = m_shown.begin() + at; it != m_shown.end(); ++it) *it += count;
        m_accepted.insert(m_accepted.begin() + first, size_t(count), 0);
        std::vector<int> added;
        for (int row = first; row <= last; ++row)
            if ((m_accepted[size_t(row)] = accepts(row))) added.push_back(row);
        if (added.empty()) return;
        beginInsertRows({}, at, at + int(added.size()) - 1);
        m_shown.insert(m_shown.begin() + at, added.cbegin(), added.cend());
        endInsertRows();
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // The acceptance flags are refreshed, and the shown rows inside the span are
                // reported changed with the same roles.
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) m_accepted[size_t(row)] = accepts(row);
                const int from = shownAt(topLeft.row());
                const int to = shownAt(bottomRight.row() + 1);
                if (from < to) Q_EMIT dataChanged(index(from), index(to - 1), roles);
            });
    m_shown = filtered(false);
}

int MemoryFilterModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

QVariant MemoryFilterModel::data(const QModelIndex &index, int role) const {
    return m_source->data(mapToSource(index), role);
}

QModelIndex MemoryFilterModel::mapToSource(const QModelIndex &index) const {
    // An index from another model, or one past the shown rows, maps to an invalid index.
    if (!index.isValid() || index.model() != this || size_t(index.row()) >= m_shown.size()) return {};
    return m_source->index(m_shown[size_t(index.row())]);
}

QModelIndex MemoryFilterModel::mapFromSource(const QModelIndex &sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    const int row = shownAt(sourceIndex.row());
    // shownAt gives where the source row is or would be. Only an exact hit is a shown row;
    // otherwise the row is filtered out.
    return size_t(row) < m_shown.size() && m_shown[size_t(row)] == sourceIndex.row() ? index(row) : QModelIndex();
}

int MemoryFilterModel::shownAt(int sourceRow) const {
    return int(std::lower_bound(m_shown.cbegin(), m_shown.cend(), sourceRow) - m_shown.cbegin());
}

void MemoryFilterModel::setQuery(const QString &query) {
    QList<QByteArray> words;
    // The query is folded the same way as the keys and split on spaces into UTF-8 words, so
    // matching compares bytes on both sides.
    for (const QString &word : MemoryListModel::folded(query).split(u' ', Qt::SkipEmptyParts))
        words.append(word.toUtf8());
    if (words == m_words) return;
    // More letters or more words only narrow the rows shown: only those are checked again.
    bool narrower = !m_words.isEmpty() && words.size() >= m_words.size();
    for (qsizetype i = 0; narrower && i < m_words.size(); ++i) narrower = words[i].contains(m_words[i]);
    m_words = std::move(words);
    m_wordGrams.clear();
    // Every three-byte window of every word becomes a gram bit. The bits are sorted and
    // deduplicated so that accepts tests each one once.
    for (const QByteArray &word : std::as_const(m_words))
        for (qsizetype i = 0; i + 3 <= word.size(); ++i) m_wordGrams.push_back(MemoryListModel::gramBit(word.constData() + i));
    std::sort(m_wordGrams.begin(), m_wordGrams.end());
    m_wordGrams.erase(std::unique(m_wordGrams.begin(), m_wordGrams.end()), m_wordGrams.end());
    refilter(narrower);
}

void MemoryFilterModel::setKindShown(MemoryRecord::Kind kind, bool shown) {
    // m_shownKinds is a bit mask indexed by the kind's enum value. A call that changes nothing
    // returns before refiltering.
    const unsigned bit = 1u << int(kind);
    const unsigned next = shown ? (m_shownKinds | bit) : (m_shownKinds & ~bit);
    if (next == m_shownKinds) return;
    m_shownKinds = next;
    refilter(false);
}

std::vector<int> MemoryFilterModel::filtered(bool onlyShown) {
    const int rows = m_source->rowCount();
    // With onlyShown, rows that were not accepted before are skipped and keep their flag at 0.
    m_accepted.resize(size_t(rows), 0);
    std::vector<int> shown;
    for (int row = 0; row < rows; ++row) {
        char &accepted = m_accepted[size_t(row)];
        if (onlyShown && !accepted) continue;
        if ((accepted = accepts(row))) shown.push_back(row);
    }
    return shown;
}

void MemoryFilterModel::refilter(bool onlyShown) {
    std::vector<int> shown = filtered(onlyShown);
    if (shown == m_shown) return;
    // One layout change rather than a signal per run of rows that comes or goes: the views lay
    // the list out once and keep their selection and current row where those are still shown.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before) {
        // Each persistent index moves to its source row's new position, or becomes invalid when
        // that row is no longer shown.
        const int sourceRow = m_shown[size_t(index.row())];
        const auto at = std::lower_bound(shown.cbegin(), shown.cend(), sourceRow);
        after.append(at != shown.cend() && *at == sourceRow ? createIndex(int(at - shown.cbegin()), 0) : QModelIndex());
    }
    m_shown = std::move(shown);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

bool MemoryFilterModel::accepts(int sourceRow) const {
    // The kind is checked first, then the gram bits, and only then the byte search of the key for
    // each word. Every word must occur, in any order.
    if (!isKindShown(m_source->record(sourceRow).kind)) return false;
    // A text lacking one of a word's three-byte runs cannot hold the word: most rows a
    // keystroke rules out go without reading their text.
    const char *grams = m_source->searchGrams(sourceRow).constData();
    for (quint32 bit : m_wordGrams)
        if (!(uchar(grams[bit >> 3]) & (1u << (bit & 7)))) return false;
    const QByteArray &key = m_source->searchKey(sourceRow);
    return std::all_of(m_words.cbegin(), m_words.cend(), [&](const QByteArray &word) {
        return memmem(key.constData(), size_t(key.size()), word.constData(), size_t(word.size())) != nullptr;
    });
}
