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
        int state = 0;
        qint64 palette = 0;
        QPixmap picture;
    };
    void draw(QPainter *painter, QStyleOptionViewItem opt) const;
    // Costs in KiB; a few screens of rows (see paint()).
    mutable QCache<QUuid, Row> m_rows{4096};
};
