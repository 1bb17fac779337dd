#pragma once

#include <QAccessible>
#include <QListView>
#include <QPersistentModelIndex>

class QTimer;

// A list whose rows are all as tall as its first. Where a row is follows from its number, so
// removing, inserting or filtering rows lays nothing out: QListView walks every row again on
// any change, which at ten thousand rows is most of what a small change costs. It is a
// QListView, with every part that reads QListView's layout replaced, so that screen readers
// still read it as a list.
class UniformRowView : public QListView {
    Q_OBJECT
public:
    explicit UniformRowView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void reset() override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void doItemsLayout() override;
    // For delegates that keep what they paint: when the user pauses after a paint, the rows just
    // out of sight and the current row's neighbours as selected are painted where nobody sees,
    // so that a scroll, an arrow key or a removal finds them ready.
    void setPaintsAhead(bool on);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    QSize viewportSizeHint() const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int rows() const;
    int rowHeight() const;
    QModelIndex rowIndex(int row) const;
    // The rows `top`..`bottom` (in the list's own coordinates, not the viewport's) touch.
    std::pair<int, int> rowsBetween(int top, int bottom) const;
    void rowsChanged();
    // `option` (from initViewItemOption, state `base`) as the row at `index` is painted.
    void styleRow(QStyleOptionViewItem &option, QStyle::State base, const QModelIndex &index, bool selected,
                  bool focused) const;
    bool showsFocus() const;
    void paintAhead();
    // What a screen reader is told about a row; QListView's own reading needs its layout.
    void tellScreenReader(QAccessible::Event event, const QModelIndex &index);

    mutable int m_rowHeight = 0; // 0: measured again from the first row
    QPersistentModelIndex m_hover;
    QMetaObject::Connection m_removed;
    QTimer *m_ahead = nullptr; // while painting ahead: restarted by every paint
};
