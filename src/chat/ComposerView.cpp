/*
 * A frame that, when pressed anywhere, gives focus to its inputField, if one is set, and accepts
 * the press.
 */
#include "chat/ComposerView.h"

#include <QLineEdit>
#include <QMouseEvent>

ComposerView::ComposerView(QWidget *parent) : QFrame(parent) { setObjectName(QStringLiteral("composer")); }

void ComposerView::mousePressEvent(QMouseEvent *event) {
    if (inputField) inputField->setFocus(Qt::MouseFocusReason);
    event->accept();
}
