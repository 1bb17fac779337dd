/*
 * Walks a widget's layout tree depth first to collect Tab stops. Grid items are visited in (row,
 * column) order and other layouts in insertion order. A widget that takes Tab focus, or has a
 * focus proxy, is one stop and its children are skipped. A scroll area is looked through to its
 * content. followLayout then chains the collected widgets in pairs with QWidget::setTabOrder.
 */
#include "widgets/TabOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {
void collect(QWidget *widget, QList<QWidget *> &out);

void collect(QLayout *layout, QList<QWidget *> &out) {
    struct Placed {
        int row, column, index;
        QLayoutItem *item;
    };
    QList<Placed> items;
    auto *grid = qobject_cast<QGridLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        // Outside a grid each item gets row 0 and its position as its column, so the sort keeps
        // insertion order.
        int row = 0, column = i, rowSpan = 0, columnSpan = 0;
        if (grid) grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        items.append({row, column, i, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Placed &a, const Placed &b) {
        // The index breaks ties between items that share a cell.
        return std::tie(a.row, a.column, a.index) < std::tie(b.row, b.column, b.index);
    });
    for (const Placed &placed : items) {
        if (QWidget *widget = placed.item->widget())
            collect(widget, out);
        else if (QLayout *inner = placed.item->layout())
            collect(inner, out);
    }
}

void collect(QWidget *widget, QList<QWidget *> &out) {
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (scroll->widget()) collect(scroll->widget(), out);
        return;
    }
    if ((widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy()) {
        out.append(widget);
        return;
    }
    if (widget->layout()) collect(widget->layout(), out);
}
} // namespace

namespace TabOrder {

QList<QWidget *> inLayoutOrder(QWidget *root) {
    QList<QWidget *> out;
    if (root->layout()) collect(root->layout(), out);
    return out;
}

void followLayout(QWidget *root) {
    const QList<QWidget *> order = inLayoutOrder(root);
    // With fewer than two stops the loop does not run and the order is left alone.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace TabOrder
