/*
 * Compares the UniformRowView against a QListView that shares the same string model, size and
 * selection mode. The checks cover row geometry, hit testing, scrolling, keyboard and mouse
 * selection, and accessibility. The fixture builds both views; most tests apply the same action to
 * each view and expect equal results. The remaining tests check that scroll ranges follow model
 * changes without an event pass, that painting is limited to visible rows, and that paint-ahead
 * renders neighbouring rows.
 */
#include "widgets/UniformRowView.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Builds "row 0" through "row <count-1>". These labels make the filter cases predictable.
QStringList numbered(int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i) rows.append(QStringLiteral("row %1").arg(i));
    return rows;
}

// The rows are sorted because `selectedIndexes` does not promise an order, and the two views'
// selections must compare equal.
QList<int> selectedRows(QAbstractItemView *view) {
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedIndexes()) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Each row painted, and whether it was painted selected.
struct RecordingDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;
    // Records each painted row together with its selected state. The set merges repeated paints,
    // so later checks only need membership.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painted.insert({index.row(), option.state.testFlag(QStyle::State_Selected)});
        QStyledItemDelegate::paint(painter, option, index);
    }
    mutable std::set<std::pair<int, bool>> painted;
};

// Counts every paint call, repeats included.
struct CountingDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        ++paints;
        QStyledItemDelegate::paint(painter, option, index);
    }
    mutable int paints = 0;
};

// The view beside a QListView over the same rows: what a user sees and does should not tell
// them apart.
class UniformRowViewTest : public ::testing::Test {
protected:
    // The reference list gets uniform item sizes and per-pixel scrolling, so its scroll bar counts
    // pixels as the comparisons below expect. Events are processed so both views are shown and
    // laid out before any test measures them.
    void SetUp() override {
        model.setStringList(numbered(200));
        reference.setUniformItemSizes(true);
        reference.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        for (QAbstractItemView *v : views()) {
            v->setModel(&model);
            v->setSelectionMode(QAbstractItemView::ExtendedSelection);
            v->resize(220, 160);
            v->show();
        }
        QCoreApplication::processEvents();
    }
    QList<QAbstractItemView *> views() { return {&view, &reference}; }
    // All rows share one height, so row 0's rectangle gives it.
    int rowHeight() { return view.visualRect(model.index(0)).height(); }

    QStringListModel model;
    UniformRowView view;
    QListView reference;
};

TEST_F(UniformRowViewTest, RowsSitWhereAListViewPutsThem) {
    ASSERT_EQ(view.viewport()->size(), reference.viewport()->size());
    ASSERT_GT(rowHeight(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
    // A value of 37 leaves a row cut off at the top, and the maximum puts row 199 at the bottom.
    for (const int scrolled : {0, 37, view.verticalScrollBar()->maximum()}) {
        for (QAbstractItemView *v : views()) v->verticalScrollBar()->setValue(scrolled);
        for (const int row : {0, 1, 5, 13, 199})
            EXPECT_EQ(view.visualRect(model.index(row)), reference.visualRect(model.index(row)))
                << "row " << row << " scrolled " << scrolled;
        // The points include the viewport's corners and edges and x = -1, which lies outside it.
        for (const QPoint at : {QPoint(3, 0), QPoint(100, 17), QPoint(219, 80), QPoint(5, 159), QPoint(-1, 10)})
            EXPECT_EQ(view.indexAt(at), reference.indexAt(at)) << at.x() << "," << at.y() << " scrolled " << scrolled;
    }
}

TEST_F(UniformRowViewTest, KeysAndClicksMoveAndSelectAsInAListView) {
    struct Step {
        const char *what;
        std::function<void(QAbstractItemView *)> act;
    };
    // These factories build the same step for both views. The clicks aim at each view's own
    // rectangle for the row.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        return [k, mods](QAbstractItemView *v) { QTest::keyClick(v, k, mods); };
    };
    const auto click = [](int row, Qt::KeyboardModifiers mods = {}) {
        return [row, mods](QAbstractItemView *v) {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, mods,
                              v->visualRect(v->model()->index(row, 0)).center());
        };
    };
    // The sequence reaches both ends of the list, then presses Up at each, and mixes plain, Shift
    // and Control selection.
    const Step steps[] = {
        {"focus", [](QAbstractItemView *v) { v->setFocus(); }},
        {"down", key(Qt::Key_Down)},
        {"down", key(Qt::Key_Down)},
        {"up", key(Qt::Key_Up)},
        {"shift down", key(Qt::Key_Down, Qt::ShiftModifier)},
        {"end", key(Qt::Key_End)},
        {"up at the end", key(Qt::Key_Up)},
        {"home", key(Qt::Key_Home)},
        {"up at the top", key(Qt::Key_Up)},
        {"click", click(3)},
        {"shift click", click(6, Qt::ShiftModifier)},
        {"control click", click(4, Qt::ControlModifier)},
        {"select all", key(Qt::Key_A, Qt::ControlModifier)},
        {"click", click(2)},
    };
    for (const Step &step : steps) {
        for (QAbstractItemView *v : views()) step.act(v);
        EXPECT_EQ(view.currentIndex(), reference.currentIndex()) << step.what;
        EXPECT_EQ(selectedRows(&view), selectedRows(&reference)) << step.what;
        EXPECT_EQ(view.verticalScrollBar()->value(), reference.verticalScrollBar()->value()) << step.what;
    }
}

TEST_F(UniformRowViewTest, PageKeysMoveByWhatIsInSight) {
    view.setFocus();
    view.setCurrentIndex(model.index(10));
    // A page is the number of whole rows in sight. For example, a 150-pixel viewport with 20-pixel
    // rows gives 7, so PageDown from row 10 lands on row 17.
    const int page = view.viewport()->height() / rowHeight();
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(view.currentIndex().row(), 10 + page);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_EQ(view.currentIndex().row(), 10);
    EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())));
}

TEST_F(UniformRowViewTest, ScrollsToARowAsAListViewDoes) {
    for (const auto hint : {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
                            QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
        for (const int row : {150, 40, 0, 199}) {
            for (QAbstractItemView *v : views()) v->scrollTo(model.index(row), hint);
            // A tolerance of one pixel absorbs rounding when a row is centred.
            EXPECT_NEAR(view.verticalScrollBar()->value(), reference.verticalScrollBar()->value(), 1)
                << "hint " << hint << " row " << row;
        }
    }
}

// The view is given a proxy so that both source edits and filtering reach it through the proxy's
// signals.
TEST_F(UniformRowViewTest, RemovedAndFilteredRowsNeedNoLayoutPass) {
    QSortFilterProxyModel filter;
    filter.setSourceModel(&model);
    view.setModel(&filter);
    QCoreApplication::processEvents();
    const int h = rowHeight();
    const int area = view.viewport()->height();

    // The scroll range follows a removal at once, with no event handled in between.
    model.removeRows(0, 100);
    // Removing rows 0 to 99 leaves 100. For example, with h = 20 and a 150-pixel area, the maximum
    // is 2000 - 150 = 1850.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 100 * h - area);
    // Inserting 20 empty rows at the top makes 120 in all.
    model.insertRows(0, 20);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 120 * h - area);

    // The rows left are "row 100" to "row 199" plus 20 empty ones, so the filter keeps the 100
    // labelled rows.
    filter.setFilterFixedString(QStringLiteral("row 1"));
    QCoreApplication::processEvents();
    const int shown = filter.rowCount();
    // The maximum is clamped at 0 for when the shown rows fit the viewport.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), std::max(0, shown * h - area));
    EXPECT_EQ(view.indexAt(QPoint(5, h / 2)), filter.index(0, 0));
    filter.setFilterFixedString(QStringLiteral("nothing"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view.indexAt(QPoint(5, h / 2)).isValid());
}

TEST_F(UniformRowViewTest, PaintsOnlyTheRowsInSight) {
    // With 10000 rows, painting every row would exceed the bound by far. The synchronous repaint
    // at the middle of the range is counted alone.
    model.setStringList(numbered(10000));
    auto *delegate = new CountingDelegate(&view);
    view.setItemDelegate(delegate);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.viewport()->repaint();
    // The two extra rows allow for partly visible rows at the top and bottom edges.
    const int inSight = view.viewport()->height() / rowHeight() + 2;
    EXPECT_GT(delegate->paints, 0);
    EXPECT_LE(delegate->paints, inSight);
}

TEST_F(UniformRowViewTest, IsReadAsAListOfItsRows) {
    QAccessible::setActive(true);
    view.setAccessibleName(QStringLiteral("Rows"));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Rows"));
    // All 200 rows are children, not just the visible ones.
    ASSERT_EQ(list->childCount(), 200);
    EXPECT_EQ(list->child(7)->text(QAccessible::Name), QStringLiteral("row 7"));
    // The child's rectangle is the row's viewport rectangle moved to screen coordinates.
    EXPECT_EQ(list->child(7)->rect(), QRect(view.viewport()->mapToGlobal(view.visualRect(model.index(7)).topLeft()),
                                           view.visualRect(model.index(7)).size()));
    QAccessible::setActive(false);
}

TEST_F(UniformRowViewTest, PaintsAheadWhatAnArrowKeyAScrollOrARemovalShowsNext) {
    auto *delegate = new RecordingDelegate(&view);
    view.setItemDelegate(delegate);
    view.setPaintsAhead(true);
    // Scrolling by 10 rows puts row 10 at the top, and the ASSERT below checks this.
    view.verticalScrollBar()->setValue(10 * rowHeight());
    // Row 12 becomes current and selected, so an arrow key would next select row 11 or 13.
    view.selectionModel()->setCurrentIndex(model.index(12, 0), QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    const int first = view.indexAt(QPoint(0, 0)).row();
    const int last = view.indexAt(QPoint(0, view.viewport()->height() - 1)).row();
    ASSERT_EQ(first, 10);
    // Records from the first paint are dropped, so only the repaint and any later paint-ahead
    // count.
    delegate->painted.clear();
    view.viewport()->repaint();
    // Once the user pauses: the rows just out of sight as they are, the current one's neighbours
    // as selected.
    const std::set<std::pair<int, bool>> ahead = {{first - 1, false}, {last + 1, false}, {11, true}, {13, true}};
    // `std::includes` needs both ranges sorted, which `std::set` of pairs provides. The wait ends
    // as soon as all four expected paints are recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::includes(delegate->painted.begin(), delegate->painted.end(), ahead.begin(), ahead.end());
    }));
}

} // namespace
