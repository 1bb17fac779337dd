/*
 * Replaces QListView's item layout with arithmetic. Row r covers r × rowHeight to (r + 1) ×
 * rowHeight in list coordinates, and the scroll bar's value is the vertical offset. rowHeight
 * measures the first row once through its delegate and caches it until a reset, a font change or a
 * style change. Hit testing, keyboard moves, selection, scrolling and painting all derive from
 * rowsBetween and visualRect. Model changes only recompute the scroll range and repaint, calling
 * QAbstractItemView's handlers past QListView's.
 */
#include "widgets/UniformRowView.h"

#include <QHoverEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

UniformRowView::UniformRowView(QWidget *parent) : QListView(parent) {
    setVerticalScrollMode(ScrollPerPixel);
    // Rows are as wide as the view; a long one elides instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void UniformRowView::setModel(QAbstractItemModel *model) {
    // The previous model's rowsRemoved link is dropped first, so only the current model triggers
    // rowsChanged.
    disconnect(m_removed);
    QListView::setModel(model);
    // Removal is followed here rather than in rowsAboutToBeRemoved: only once the rows are gone
    // does rows() give the new count for the scroll range.
    if (model) m_removed = connect(model, &QAbstractItemModel::rowsRemoved, this, &UniformRowView::rowsChanged);
    rowsChanged();
}

void UniformRowView::reset() {
    // The first row may differ in the new data, so its height is measured again.
    m_rowHeight = 0;
    m_hover = QPersistentModelIndex();
    QListView::reset();
    rowsChanged();
}

int UniformRowView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

QModelIndex UniformRowView::rowIndex(int row) const { return model()->index(row, 0, rootIndex()); }

int UniformRowView::rowHeight() const {
    if (m_rowHeight > 0) return m_rowHeight;
    if (rows() == 0) return fontMetrics().height(); // not kept: the first row may say otherwise
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = rowIndex(0);
    // The height is at least 1, because rowsBetween and indexAt divide by it. The delegate's hint
    // for row 0 stands for every row.
    m_rowHeight = std::max(1, itemDelegateForIndex(first)->sizeHint(option, first).height());
    return m_rowHeight;
}

std::pair<int, int> UniformRowView::rowsBetween(int top, int bottom) const {
    const int h = rowHeight();
    // Example with h 20 and 100 rows: top 45 and bottom 244 give rows 2 to 12. With no rows, last
    // is -1, so first > last and callers draw or select nothing.
    return {std::max(0, top / h), std::min(rows() - 1, bottom / h)};
}

QRect UniformRowView::visualRect(const QModelIndex &index) const {
    // Only column-0 children of the root are placed. Any other index gets an empty rect, which
    // scrollTo takes as nothing to do.
    if (!index.isValid() || index.column() != 0 || index.parent() != rootIndex()) return {};
    const int h = rowHeight();
    return {0, index.row() * h - verticalOffset(), viewport()->width(), h};
}

QModelIndex UniformRowView::indexAt(const QPoint &point) const {
    const int y = point.y() + verticalOffset();
    // Points above the first row, or outside the viewport's width, hit nothing. Points below the
    // last row are caught by the row check.
    if (y < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
    const int row = y / rowHeight();
    return row < rows() ? rowIndex(row) : QModelIndex();
}

void UniformRowView::scrollTo(const QModelIndex &index, ScrollHint hint) {
    // Any pending layout request runs first, and here that recomputes the scroll range the value
    // below is clamped to.
    executeDelayedItemsLayout();
    const QRect rect = visualRect(index);
    if (!rect.isValid()) return;
    const int area = viewport()->height();
    const int top = rect.top() + verticalOffset();
    int value = verticalScrollBar()->value();
    switch (hint) {
    // Example with h 20, a 200-pixel viewport and offset 500: row 40 has rect top 300 and bottom
    // 319, past the viewport, so the value becomes 800 + 20 - 200 = 620 and the row ends on the
    // viewport's last pixel. Row 30, with top 100, is already in sight and leaves the value alone.
    case EnsureVisible:
        if (rect.top() < 0) value = top;
        else if (rect.bottom() >= area) value = top + rect.height() - area;
        break;
    case PositionAtTop:
        value = top;
        break;
    case PositionAtBottom:
        value = top + rect.height() - area;
        break;
    case PositionAtCenter:
        // Near either end this can come out negative or past the maximum; the scroll bar clamps it
        // into its range.
        value = top + (rect.height() - area) / 2;
        break;
    }
    verticalScrollBar()->setValue(value);
}

QModelIndex UniformRowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = rows();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    // This is -1 when nothing is current, so Down starts at row 0 and Page Down at the last row of
    // the first page.
    const int row = current.isValid() ? current.row() : -1;
    // Rows per viewport, at least 1: a 200-pixel viewport with 20-pixel rows moves ten rows per
    // page.
    const int page = std::max(1, viewport()->height() / rowHeight());
    int next = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        next = row < 0 ? 0 : row - 1;
        break;
    case MoveDown:
    case MoveNext:
        next = row + 1;
        break;
    case MovePageUp:
        next = row - page;
        break;
    case MovePageDown:
        next = row < 0 ? page - 1 : row + page;
        break;
    case MoveHome:
        next = 0;
        break;
    case MoveEnd:
        next = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // A single-column list has nothing to move to sideways, so the current index is kept.
        return current;
    }
    // Clamping turns any move past an end into the first or last row; for example, Page Down of
    // ten from row 95 of 100 lands on row 99.
    return rowIndex(std::clamp(next, 0, count - 1));
}

int UniformRowView::horizontalOffset() const { return 0; }

int UniformRowView::verticalOffset() const { return verticalScrollBar()->value(); }

bool UniformRowView::isIndexHidden(const QModelIndex &) const { return false; }

void UniformRowView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) {
    // A rubber band dragged upward has a negative height, so it is normalized before being shifted
    // into list coordinates.
    const QRect area = rect.normalized().translated(0, verticalOffset());
    const auto [first, last] = rowsBetween(area.top(), area.bottom());
    QItemSelection selection;
    // An empty selection is still passed on, so a command that includes Clear still clears when
    // the band touches no row.
    if (area.bottom() >= 0 && first <= last) selection.select(rowIndex(first), rowIndex(last));
    selectionModel()->select(selection, command);
}

QRegion UniformRowView::visualRegionForSelection(const QItemSelection &selection) const {
    // Only what is in sight: a selection of every row is one rectangle, not ten thousand.
    const int offset = verticalOffset();
    const auto [firstShown, lastShown] = rowsBetween(offset, offset + viewport()->height() - 1);
    const int h = rowHeight();
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        // Ranges under another parent, or starting beyond column 0, are not drawn by this view.
        if (range.parent() != rootIndex() || range.left() > 0) continue;
        const int first = std::max(range.top(), firstShown);
        const int last = std::min(range.bottom(), lastShown);
        if (first <= last) region += QRect(0, first * h - offset, viewport()->width(), (last - first + 1) * h);
    }
    return region;
}

// QListView's own handlers of these drop its layout and ask for it again: the view's base
// class is called past it.
void UniformRowView::rowsInserted(const QModelIndex &parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    // Inserts under other parents do not change the root's row count.
    if (parent == rootIndex()) rowsChanged();
}

void UniformRowView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) {
    // Nothing is done before removal; the new count is read once rowsRemoved arrives through the
    // connection made in setModel.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
}

void UniformRowView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    if (current.isValid()) tellScreenReader(QAccessible::Focus, current);
    QAbstractItemView::currentChanged(current, previous);
}

void UniformRowView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    // Only the top-left index of the first range in each direction is reported.
    if (!selected.isEmpty()) tellScreenReader(QAccessible::SelectionAdd, selected.first().topLeft());
    if (!deselected.isEmpty()) tellScreenReader(QAccessible::SelectionRemove, deselected.first().topLeft());
    QAbstractItemView::selectionChanged(selected, deselected);
}

void UniformRowView::tellScreenReader(QAccessible::Event event, const QModelIndex &index) {
    // Nothing is sent when no assistive client is listening, or for indexes outside the root,
    // which have no row among the list's children.
    if (!QAccessible::isActive() || index.parent() != rootIndex()) return;
    QAccessibleEvent told(this, event);
    told.setChild(index.row()); // a list's children are its rows
    QAccessible::updateAccessibility(&told);
}

QSize UniformRowView::viewportSizeHint() const {
    // The full content height is computed in 64 bits and capped at QWIDGETSIZE_MAX, so a large row
    // count cannot overflow an int.
    return {viewport()->width(), int(std::min<qint64>(qint64(rows()) * rowHeight(), QWIDGETSIZE_MAX))};
}

void UniformRowView::rowsChanged() {
    // setRange can move the scroll value when the old one exceeds the new maximum, so the whole
    // viewport is repainted.
    updateGeometries();
    viewport()->update();
}

void UniformRowView::doItemsLayout() {
    // Nothing to lay out: the rows' places follow from their numbers and the scroll bar.
    updateGeometries();
    viewport()->update();
}

void UniformRowView::updateGeometries() {
    const int h = rowHeight();
    const int area = viewport()->height();
    // Example: 10 000 rows of 20 with a 200-pixel viewport give a range of 0 to 199 800. Content
    // shorter than the viewport clamps to 0 to 0.
    const qint64 content = qint64(rows()) * h;
    // One arrow or wheel step scrolls one row, and a page step scrolls one viewport.
    verticalScrollBar()->setSingleStep(h);
    verticalScrollBar()->setPageStep(area);
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(content - area, 0, INT_MAX)));
    QAbstractItemView::updateGeometries(); // past QListView's, which reads its layout
}

void UniformRowView::scrollContentsBy(int dx, int dy) {
    // Any pending dirty region moves with the pixels; the scroll then repaints only the strip that
    // came into view.
    scrollDirtyRegion(dx, dy);
    viewport()->scroll(dx, dy);
}

void UniformRowView::styleRow(QStyleOptionViewItem &option, QStyle::State base, const QModelIndex &index,
                              bool selected, bool focused) const {
    option.rect = visualRect(index);
    // option is reused from row to row, so its state restarts from base each time. Otherwise a
    // previous row's selected or focus flag would carry over.
    option.state = base;
    if (selected) option.state |= QStyle::State_Selected;
    if (!(model()->flags(index) & Qt::ItemIsEnabled)) option.state &= ~QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled);
    if (focused) option.state |= QStyle::State_HasFocus;
    // setFlag both sets and clears the flag, so the row the pointer left loses its hover look.
    option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
}

// Focus may sit on the viewport rather than on the view. Without a current row there is no focus
// frame to draw.
bool UniformRowView::showsFocus() const { return (hasFocus() || viewport()->hasFocus()) && currentIndex().isValid(); }

void UniformRowView::paintEvent(QPaintEvent *event) {
    if (!model()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const bool focus = showsFocus();
    const QStyle::State state = option.state;
    const int offset = verticalOffset();
    const QRect dirty = event->rect();
    // Only rows touching the dirty rectangle are painted, after it is shifted into list
    // coordinates.
    const auto [first, last] = rowsBetween(offset + dirty.top(), offset + dirty.bottom());
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = rowIndex(row);
        styleRow(option, state, index, selectionModel()->isSelected(index), focus && index == current);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    // Restarting a single-shot timer on each paint makes paintAhead run only once painting has
    // paused for the whole interval.
    if (m_ahead) m_ahead->start();
}

void UniformRowView::setPaintsAhead(bool on) {
    if (!on) {
        // std::exchange clears the member before the timer is deleted, so the pointer never
        // outlives the timer.
        delete std::exchange(m_ahead, nullptr);
        return;
    }
    // Turning painting ahead on a second time keeps the one timer.
    if (m_ahead) return;
    m_ahead = new QTimer(this);
    m_ahead->setSingleShot(true);
    // Long enough that a burst of key presses or a scroll paints only what it shows.
    m_ahead->setInterval(50);
    connect(m_ahead, &QTimer::timeout, this, &UniformRowView::paintAhead);
}

void UniformRowView::paintAhead() {
    if (!model() || !isVisible() || rows() == 0) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    // Painted into a pixel: what counts is what the delegate keeps.
    QImage sink(1, 1, QImage::Format_ARGB32_Premultiplied);
    // The image takes the viewport's pixel ratio, so the delegate paints at the scale it uses on
    // screen.
    sink.setDevicePixelRatio(viewport()->devicePixelRatioF());
    QPainter painter(&sink);
    const auto paint = [&](int row, std::optional<bool> selected, bool focused) {
        // Rows beyond either end, including a current row's neighbour at the list's edge, are
        // skipped.
        if (row < 0 || row >= rows()) return;
        const QModelIndex index = rowIndex(row);
        // nullopt keeps the row's real selection state; the current row's neighbours are passed as
        // selected.
        styleRow(option, state, index, selected.value_or(selectionModel()->isSelected(index)), focused);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    };
    const int offset = verticalOffset();
    const auto [first, last] = rowsBetween(offset, offset + viewport()->height() - 1);
    // These are the rows just above and just below the viewport, styled as they would look once
    // scrolled into sight.
    paint(first - 1, std::nullopt, false);
    paint(last + 1, std::nullopt, false);
    // Where the selection goes on an arrow key, or when the current row is removed.
    if (const QModelIndex current = currentIndex(); current.isValid())
        for (const int row : {current.row() - 1, current.row() + 1}) paint(row, true, showsFocus());
}

bool UniformRowView::viewportEvent(QEvent *event) {
    // The row under the pointer, for its hover look (the base view keeps its own privately).
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // A persistent index follows its row through inserts and removals until the next hover
        // event.
        m_hover = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_hover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void UniformRowView::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // A new font or style can change the delegate's size hint, so the cached height is dropped
        // and the scroll range recomputed.
        m_rowHeight = 0;
        rowsChanged();
    }
    QListView::changeEvent(event);
}
