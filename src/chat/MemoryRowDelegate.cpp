/*
 * Paints each memory row by drawing it once into an opaque pixmap at the device's pixel ratio,
 * then copying that pixmap on later paints. paint() looks the picture up by the record's id plus
 * the state bits that change a row's look, and draws it again when the size, scale, palette or
 * text differ. draw() does the drawing: the style's background, selection and focus, then one
 * elided line of text. Each time a picture is made, the cache's budget in KiB is worked out again
 * from the view's size. sizeHint() asks for width 1, so a row never needs room sideways.
 */
#include "chat/MemoryRowDelegate.h"

#include "chat/MemoryListModel.h"

#include <QApplication>
#include <QPainter>

namespace {
// What changes a row's look besides its text and size.
constexpr int lookStates = QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active |
                           QStyle::State_HasFocus | QStyle::State_MouseOver;
// Floor of the cache's budget, in KiB (4 MiB), kept even for a tiny view.
constexpr qint64 minimumCacheKiB = 4096;
} // namespace

void MemoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QSize size = opt.rect.size();
    const qreal scale = painter->device()->devicePixelRatioF();
    // A zero-sized row has nothing to draw, and a zero-sized pixmap could not be cached usefully.
    if (size.isEmpty()) return;
    // Alternating rows take bit 30, above every State bit kept by lookStates, so a row's
    // alternate-coloured picture is stored apart from its plain one.
    const int state = int(opt.state & lookStates) | (opt.features & QStyleOptionViewItem::Alternate ? 1 << 30 : 0);
    const Key key{index.data(MemoryListModel::RecordIdRole).toUuid(), state};
    const Row *row = m_rows.object(key);
    // Any difference in size, pixel ratio, palette or text makes the stored picture stale, so it
    // is drawn again and replaces the old entry under the same key.
    if (!row || row->size != size || row->scale != scale || row->palette != opt.palette.cacheKey() ||
        row->text != opt.text) {
        auto made = std::make_unique<Row>(Row{opt.text, size, scale, opt.palette.cacheKey(), QPixmap()});
        made->picture = QPixmap(size * scale);
        made->picture.setDevicePixelRatio(scale);
        // The view's own background first: the picture is opaque, so copying it is a plain copy.
        made->picture.fill(opt.palette.color(opt.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive,
                                             QPalette::Base));
        QPainter picture(&made->picture);
        // The picture has its own origin; option.rect keeps the row's place in the view for the
        // final copy.
        opt.rect = QRect(QPoint(0, 0), size);
        draw(&picture, opt);
        picture.end();
        // Room for a few screens of rows, whatever the window's size.
        if (const QWidget *view = opt.widget) {
            // Bytes of one screen at 4 bytes per device pixel: an 800×600 view at scale 2 gives
            // 800·600·2·2·4/1024 = 7500 KiB, so the cache may hold 22500 KiB.
            const qint64 screenKiB = qint64(view->width()) * view->height() * scale * scale * 4 / 1024;
            m_rows.setMaxCost(std::max(minimumCacheKiB, 3 * screenKiB));
        }
        // Same KiB unit as the budget, with at least 1, so even a tiny picture counts against it.
        // A 500×20 row at scale 2 is 1000×40 pixels: 156 KiB.
        const qint64 cost = std::max<qint64>(1, qint64(made->picture.width()) * made->picture.height() * 4 / 1024);
        Row *fresh = made.release();
        // Refused (and deleted) only when larger than the whole cache, which a visible row is not.
        if (!m_rows.insert(key, fresh, cost)) return;
        row = fresh;
    }
    // option.rect, not opt.rect: opt.rect was moved to the origin for drawing into the picture.
    painter->drawPixmap(option.rect.topLeft(), row->picture);
}

void MemoryRowDelegate::draw(QPainter *painter, QStyleOptionViewItem opt) const {
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QString text = opt.text;
    // The style draws no text; it is drawn below, elided to fit a single line.
    opt.text.clear();
    // Background, selection and focus as the style draws them, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // One pixel more than the focus frame's margin on each side, so the text never touches the
    // focus rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = area.adjusted(margin, 0, -margin, 0);
    if (textRect.width() <= 0 || text.isEmpty()) return;
    // Disabled wins over active and inactive, the same order in which the palette's groups apply.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

QSize MemoryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // Width 1 lets the view's width decide the row's width; only the style's height is taken.
    return {1, QStyledItemDelegate::sizeHint(option, index).height()};
}
