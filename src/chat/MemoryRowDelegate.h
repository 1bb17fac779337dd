#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QUuid>

// Paints a memory's row from a picture of it made once: each row keeps its look (background,
// selection, elided text) as a pixmap for its size and state, so painting the visible rows again
// after a forget, a scroll or a selection copies pixels instead of drawing glyphs.
class MemoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As tall as a line, and no wider than the view: a row elides instead of scrolling sideways.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Row {
        QString text;
        QSize size;
        qreal scale = 1;
        qint64 palette = 0;
        QPixmap picture;
    };
    // A row's looks are kept side by side: selected and not, focused and not.
    struct Key {
        QUuid id;
        int state = 0;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.id, key.state); }
    };
    void draw(QPainter *painter, QStyleOptionViewItem opt) const;
    // Costs in KiB; a few screens of rows (see paint()).
    mutable QCache<Key, Row> m_rows{4096};
};
