#pragma once

#include <QCache>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QUuid>

// Paints a memory's row from text shaped once: each row keeps its elided line as a static text
// for its width, so painting the visible rows again (a forget, a scroll, a selection) lays out
// only the rows it has not seen before.
class MemoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As tall as a line, and no wider than the view: a row elides instead of scrolling sideways.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Line {
        QString text;
        int width = 0;
        QStaticText shaped;
    };
    // Enough for every row a tall window shows, many times over.
    mutable QCache<QUuid, Line> m_lines{2000};
};
