/*
 * Saves the desktop's blink period, arms a single-shot idle timer and watches every event of the
 * application. When the timer fires the flash time is set to 0; the next key press, click or
 * input-method event puts the saved period back and rearms the timer. The destructor restores the
 * period if it is still stopped.
 */
#include "widgets/CursorBlinkTimeout.h"

#include <QApplication>
#include <QEvent>

CursorBlinkTimeout::CursorBlinkTimeout(int idleMs, QObject *parent)
    : QObject(parent), m_flashTime(QApplication::cursorFlashTime()) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMs);
    connect(&m_idle, &QTimer::timeout, this, &CursorBlinkTimeout::stopBlinking);
    m_idle.start();
    qApp->installEventFilter(this);
}

CursorBlinkTimeout::~CursorBlinkTimeout() {
    if (m_stopped) QApplication::setCursorFlashTime(m_flashTime);
}

bool CursorBlinkTimeout::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        if (m_stopped) {
            m_stopped = false;
            QApplication::setCursorFlashTime(m_flashTime); // open inputs pick the change up at once
        }
        m_idle.start();
        break;
    default:
        break;
    }
    return false;
}

void CursorBlinkTimeout::stopBlinking() {
    // A period of 0 means the desktop does not blink already, so nothing is changed or restored.
    if (m_stopped || m_flashTime == 0) return;
    m_stopped = true;
    QApplication::setCursorFlashTime(0);
}
