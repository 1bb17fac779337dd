#pragma once

#include <QList>

class QWidget;

// Tab follows the layout: rows from top to bottom, in a grid row by row and left to right,
// into nested layouts, compound widgets and scroll areas. A window whose sections are added by
// different hands keeps a logical order without a list to maintain.
namespace TabOrder {

// The widgets Tab stops at, in layout order.
QList<QWidget *> inLayoutOrder(QWidget *root);
// Chains them so.
void followLayout(QWidget *root);

} // namespace TabOrder
