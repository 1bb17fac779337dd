#include "chat/MemoryListModel.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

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

void MemoryListModel::setRecords(QList<MemoryRecord> records, bool newestFirst) {
    if (newestFirst) {
        // The store keeps the oldest first: reversed, then sorted, equal times stay newest first.
        std::reverse(records.begin(), records.end());
        std::stable_sort(records.begin(), records.end(),
                         [](const MemoryRecord &a, const MemoryRecord &b) { return a.createdAt > b.createdAt; });
    }
    QList<Row> rows;
    rows.reserve(records.size());
    for (MemoryRecord &r : records) {
        const auto known = m_rowOfId.constFind(r.id);
        const bool sameText = known != m_rowOfId.cend() && m_rows[*known].record.text == r.text;
        QString key = sameText ? m_rows[*known].key : folded(r.text);
        rows.append(Row{std::move(r), std::move(key)});
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_rowOfId.clear();
    m_rowOfId.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) m_rowOfId.insert(m_rows[i].record.id, i);
    endResetModel();
}

int MemoryListModel::rowOf(const QUuid &id) const { return m_rowOfId.value(id, -1); }

int MemoryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant MemoryListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const MemoryRecord &r = m_rows[index.row()].record;
    switch (role) {
    case Qt::DisplayRole:
        return r.text.left(300).replace(u'\n', u' ');
    case Qt::ToolTipRole: {
        const QLocale locale;
        return QCoreApplication::translate("MemoryListModel", "%1 · made %2 · last used %3 · importance %4")
            .arg(kindLabel(r.kind), locale.toString(r.createdAt.toLocalTime(), QLocale::ShortFormat),
                 locale.toString(r.lastAccessedAt.toLocalTime(), QLocale::ShortFormat),
                 locale.toString(r.importance, 'f', 2));
    }
    case Qt::AccessibleTextRole:
        return kindLabel(r.kind) + QStringLiteral(": ") + r.text.left(300);
    case RecordIdRole:
        return r.id;
    case KindRole:
        return int(r.kind);
    case SearchKeyRole:
        return m_rows[index.row()].key;
    default:
        return {};
    }
}

MemoryFilterModel::MemoryFilterModel(MemoryListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(source);
    setDynamicSortFilter(false);
}

void MemoryFilterModel::setQuery(const QString &query) {
    QStringList words = MemoryListModel::folded(query).split(u' ', Qt::SkipEmptyParts);
    if (words == m_words) return;
    m_words = std::move(words);
    invalidateRowsFilter();
}

void MemoryFilterModel::setKindShown(MemoryRecord::Kind kind, bool shown) {
    const unsigned bit = 1u << int(kind);
    const unsigned next = shown ? (m_shownKinds | bit) : (m_shownKinds & ~bit);
    if (next == m_shownKinds) return;
    m_shownKinds = next;
    invalidateRowsFilter();
}

bool MemoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    if (!isKindShown(m_source->record(sourceRow).kind)) return false;
    const QString &key = m_source->searchKey(sourceRow);
    return std::all_of(m_words.cbegin(), m_words.cend(), [&](const QString &word) { return key.contains(word); });
}
