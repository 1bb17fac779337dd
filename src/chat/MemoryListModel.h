#pragma once

#include "memory/MemoryRecord.h"
#include "memory/MemoryStore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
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
    // Drops these rows at once, ahead of the store's change signal, which then finds them gone
    // without looking. `seenAt`: the rows the caller saw them at, checked before use, which spares
    // looking through every row.
    void removeIds(const QSet<QUuid> &ids, QList<int> seenAt = {});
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
    friend class QTypeInfo<Row>;
    void insertRecord(MemoryRecord record);
    QList<int> rowsOf(const QSet<QUuid> &ids) const;
    void dropRows(QList<int> rows);
    QList<Row> m_rows;
    QSet<QUuid> m_droppedAhead; // removed here before the store's change said so
    mutable QHash<QUuid, int> m_rowOfId; // rebuilt on demand after rows moved
    mutable bool m_rowsMoved = false;
};
Q_DECLARE_TYPEINFO(MemoryListModel::Row, Q_RELOCATABLE_TYPE); // as its record and keys are

// The rows the kind filters and the words typed let through, in the list's order: every word must
// occur somewhere in the text. The mapping is one sorted vector of source rows, so forgetting one
// memory or laying out 10,000 rows costs a few integer moves, where a general sort-and-filter
// proxy spent milliseconds.
// A changed row keeps its place until the filter changes: an edited memory does not vanish
// under the user.
class MemoryFilterModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MemoryFilterModel(MemoryListModel *source, QObject *parent = nullptr);

    void setQuery(const QString &query);
    void setKindShown(MemoryRecord::Kind kind, bool shown);
    bool isKindShown(MemoryRecord::Kind kind) const { return m_shownKinds & (1u << int(kind)); }

    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    bool accepts(int sourceRow) const;
    // Asks the filter of every row again (`onlyShown`: of the rows it accepted) and returns
    // those it accepts.
    std::vector<int> filtered(bool onlyShown);
    // Checks the rows again and shows those that pass, keeping the views' selection.
    // `onlyShown`: rows hidden before stay hidden (the query narrowed).
    void refilter(bool onlyShown);
    // Where this source row is, or would be, among the shown rows.
    int shownAt(int sourceRow) const;

    MemoryListModel *m_source;
    QList<QByteArray> m_words; // folded, in UTF-8
    std::vector<quint32> m_wordGrams; // the words' three-byte runs, as gram bits
    unsigned m_shownKinds = 0xF;
    std::vector<char> m_accepted; // per source row: what the filter says of it now
    std::vector<int> m_shown;     // the source rows shown, ascending
    int m_removedFrom = 0;        // the shown rows a source removal takes, between its two signals
    int m_removedTo = 0;
};
