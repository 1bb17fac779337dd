#include "chat/SpeechPanel.h"

#include <QKeyEvent>

SpeechPanel::SpeechPanel(QWidget *parent) : QWidget(parent) {
    // A tool window stays out of the taskbar; it takes focus when shown so the user can type.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow); // stays when the app is not active
    setAutoFillBackground(false);
    setWindowTitle(tr("Dodav"));
    setFixedSize(defaultWidth, defaultHeight);
}

bool SpeechPanel::event(QEvent *event) {
    // Claim Escape before any child or shortcut sees it, so it never reaches the field.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void SpeechPanel::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}
