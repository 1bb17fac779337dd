#include "chat/PasteFriendlyTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

PasteFriendlyTextField::PasteFriendlyTextField(QWidget *parent) : QLineEdit(parent) {}

bool PasteFriendlyTextField::isPasteKey(const QKeyEvent *event) {
    // Qt maps Command to ControlModifier on macOS, so this is Command-V there and Ctrl+V elsewhere.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::ControlModifier && event->key() == Qt::Key_V;
}

bool PasteFriendlyTextField::performKeyEquivalent(QKeyEvent *event) {
    if (!isPasteKey(event)) return false;
    // Being edited: the field is its window's focus widget, active or not.
    if (window()->focusWidget() == this) {
        paste();
    } else {
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        if (!text.isEmpty()) setText(text);
    }
    event->accept();
    return true;
}

bool PasteFriendlyTextField::event(QEvent *event) {
    // Keep a menu's Paste shortcut from taking the key before the field sees it.
    if (event->type() == QEvent::ShortcutOverride && isPasteKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void PasteFriendlyTextField::keyPressEvent(QKeyEvent *event) {
    if (performKeyEquivalent(event)) return;
    QLineEdit::keyPressEvent(event);
}
