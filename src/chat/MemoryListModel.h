#pragma once

#include "memory/MemoryRecord.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

// The memories as a list, newest first. Each row keeps its text folded for search (no case,
// no accents), computed once per text so that reloading after a change stays cheap.
class MemoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RecordIdRole = Qt::UserRole + 1, KindRole, SearchKeyRole };

    explicit MemoryListModel(QObject *parent = nullptr);

    // `newestFirst` false: in the order given (a ranking).
    void setRecords(QList<MemoryRecord> records, bool newestFirst = true);
    const MemoryRecord &record(int row) const { return m_rows[row].record; }
    int rowOf(const QUuid &id) const;
    const QString &searchKey(int row) const { return m_rows[row].key; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString kindLabel(MemoryRecord::Kind kind);
    // Lower-cased, accents and other combining marks removed: what search compares.
    static QString folded(const QString &text);

private:
    struct Row {
        MemoryRecord record;
        QString key;
    };
    QList<Row> m_rows;
    QHash<QUuid, int> m_rowOfId;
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
    MemoryListModel *m_source;
    QStringList m_words;
    unsigned m_shownKinds = 0xF;
};
