#include "chat/MemoryRowDelegate.h"

#include "chat/MemoryListModel.h"

#include <QApplication>
#include <QPainter>

void MemoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    opt.text.clear();
    // Background, selection and focus as the style draws them, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = area.adjusted(margin, 0, -margin, 0);
    if (textRect.width() <= 0 || text.isEmpty()) return;

    const QUuid id = index.data(MemoryListModel::RecordIdRole).toUuid();
    Line *line = m_lines.object(id);
    if (!line || line->width != textRect.width() || line->text != text) {
        line = new Line{text, textRect.width(), QStaticText()};
        line->shaped.setText(opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        line->shaped.setTextFormat(Qt::PlainText);
        line->shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        line->shaped.prepare(painter->transform(), opt.font);
        m_lines.insert(id, line);
    }
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    const QSizeF size = line->shaped.size();
    painter->drawStaticText(QPointF(textRect.left(), textRect.top() + (textRect.height() - size.height()) / 2),
                            line->shaped);
    painter->restore();
}

QSize MemoryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    return {1, QStyledItemDelegate::sizeHint(option, index).height()};
}
