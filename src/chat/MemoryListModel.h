#pragma once

#include "memory/MemoryRecord.h"
#include "memory/MemoryStore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

// The memories as a list, newest first. Each row keeps its text folded for search (no case,
// no accents) and the set of its three-byte runs, computed once per text so that a change costs
// only its own rows. Matching first rules rows out by their runs, then looks for a word's bytes
// with memmem, several times faster than QString::contains.
class MemoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RecordIdRole = Qt::UserRole + 1, KindRole, SearchKeyRole };

    explicit MemoryListModel(QObject *parent = nullptr);

    // `newestFirst` false: in the order given (a ranking). The same memories in the same order
    // update in place, so views keep their selection and scroll position.
    // Tells whether the rows were replaced (a reset).
    bool setRecords(QList<MemoryRecord> records, bool newestFirst = true);
    // Drops these rows at once, ahead of the store's change signal, which then finds them gone.
    void removeIds(const QSet<QUuid> &ids);
    // Follows one store change row by row (newest first), so views keep their selection and
    // scroll position and only what changed is painted again. Applying it twice changes nothing.
    void apply(const MemoryChange &change);
    const MemoryRecord &record(int row) const { return m_rows[row].record; }
    int rowOf(const QUuid &id) const;
    // The folded text in UTF-8: a word's bytes occur in it where the word occurs in the text.
    const QByteArray &searchKey(int row) const { return m_rows[row].key.text; }
    // One bit per run of three bytes of the search key (gramBit()), set when the key holds it.
    const QByteArray &searchGrams(int row) const { return m_rows[row].key.grams; }
    static quint32 gramBit(const char *three);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString kindLabel(MemoryRecord::Kind kind);
    // Lower-cased, accents and other combining marks removed: what search compares.
    static QString folded(const QString &text);

private:
    static constexpr int gramBitsLog2 = 12;
    static constexpr int gramBytes = (1 << gramBitsLog2) / 8;
    struct SearchKey {
        QByteArray text;
        QByteArray grams;
    };
    static SearchKey searchKeyOf(const QString &text);
    struct Row {
        MemoryRecord record;
        SearchKey key;
    };
    void insertRecord(MemoryRecord record);
    QList<Row> m_rows;
    mutable QHash<QUuid, int> m_rowOfId; // rebuilt on demand after rows moved
    mutable bool m_rowsMoved = false;
};

// Filters the list by kind and by the words typed: every word must occur somewhere in the text.
class MemoryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MemoryFilterModel(MemoryListModel *source, QObject *parent = nullptr);

    void setQuery(const QString &query);
    void setKindShown(MemoryRecord::Kind kind, bool shown);
    bool isKindShown(MemoryRecord::Kind kind) const { return m_shownKinds & (1u << int(kind)); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool accepts(int sourceRow) const;
    // `onlyShown`: rows hidden before stay hidden (the query narrowed). Returns how many rows
    // turned shown or hidden.
    int fillCache(bool onlyShown);
    void refilter(int flipped);

    MemoryListModel *m_source;
    QList<QByteArray> m_words; // folded, in UTF-8
    std::vector<quint32> m_wordGrams; // the words' three-byte runs, as gram bits
    unsigned m_shownKinds = 0xF;
    std::vector<char> m_accepted; // per source row, while m_cacheValid
    bool m_cacheValid = false;

};
