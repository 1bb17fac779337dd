#pragma once

#include "memory/MemoryRecord.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <vector>

// The memories as a list, newest first. Each row keeps its text folded for search (no case,
// no accents), computed once per text so that reloading after a change stays cheap.
// Matching looks for a word's bytes with memmem, several times faster than QString::contains.
class MemoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RecordIdRole = Qt::UserRole + 1, KindRole, SearchKeyRole };

    explicit MemoryListModel(QObject *parent = nullptr);

    // `newestFirst` false: in the order given (a ranking). The same memories in the same order
    // update in place, so views keep their selection and scroll position.
    // Tells whether the rows were replaced (a reset).
    bool setRecords(QList<MemoryRecord> records, bool newestFirst = true);
    // Drops these rows at once, ahead of the reload that the store's change brings.
    void removeIds(const QSet<QUuid> &ids);
    const MemoryRecord &record(int row) const { return m_rows[row].record; }
    int rowOf(const QUuid &id) const;
    // The folded text in UTF-8: a word's bytes occur in it where the word occurs in the text.
    const QByteArray &searchKey(int row) const { return m_rows[row].key; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString kindLabel(MemoryRecord::Kind kind);
    // Lower-cased, accents and other combining marks removed: what search compares.
    static QString folded(const QString &text);

private:
    struct Row {
        MemoryRecord record;
        QByteArray key;
    };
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
    // `onlyShown`: rows hidden before stay hidden (the query narrowed).
    void fillCache(bool onlyShown);

    MemoryListModel *m_source;
    QList<QByteArray> m_words; // folded, in UTF-8
    unsigned m_shownKinds = 0xF;
    std::vector<char> m_accepted; // per source row, while m_cacheValid
    bool m_cacheValid = false;
};
