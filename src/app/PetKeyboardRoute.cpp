#include "app/PetKeyboardRoute.h"

#include "app/PetPanel.h"
#include "pet/PetView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

PetKeyboardRoute::PetKeyboardRoute(PetPanel *panel, PetView *pet, QWidget *chat, QWidget *chatField,
                                   QObject *parent)
    : QObject(parent), m_panel(panel), m_pet(pet), m_chat(chat), m_chatField(chatField) {
    // Tab is taken by whichever control has focus before its window sees it: the route listens
    // at the application, and looks only at key presses and the pet window's deactivation.
    qApp->installEventFilter(this);
}

PetKeyboardRoute::~PetKeyboardRoute() {
    if (qApp) qApp->removeEventFilter(this);
}

void PetKeyboardRoute::setPetAcceptsFocus(bool accepts) {
    if (!m_panel) return;
    // On the native window only: changing the widget's flags would hide and remake the window.
    // X11 follows the change at once (WM_HINTS input).
    m_panel->winId();
    if (QWindow *window = m_panel->windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
}

bool PetKeyboardRoute::petAcceptsFocus() const {
    const QWindow *window = m_panel ? m_panel->windowHandle() : nullptr;
    return window && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void PetKeyboardRoute::focusPet() {
    if (!m_panel || !m_pet) return;
    setPetAcceptsFocus(true);
    m_panel->raise();
    m_pet->setFocus(Qt::TabFocusReason);
    m_panel->activateWindow();
}

QList<QWidget *> PetKeyboardRoute::chatStops() const {
    QList<QWidget *> stops;
    if (!m_chat) return stops;
    for (QWidget *w = m_chat->nextInFocusChain(); w && w != m_chat; w = w->nextInFocusChain())
        if (w->window() == m_chat && w->isVisibleTo(m_chat) && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    return stops;
}

void PetKeyboardRoute::focusChat(bool last) {
    const QList<QWidget *> stops = chatStops();
    if (stops.isEmpty()) return;
    m_chat->raise();
    m_chat->activateWindow();
    (last ? stops.last() : stops.first())->setFocus(last ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool PetKeyboardRoute::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowDeactivate && watched == m_panel) {
        setPetAcceptsFocus(false); // a click on the cat must not take focus again
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_pet || !m_chat) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier) return false;
    const bool tab = key->key() == Qt::Key_Tab, backtab = key->key() == Qt::Key_Backtab;
    const bool chatOpen = m_chat->isVisible();

    if (watched == m_pet) {
        if ((tab || backtab) && chatOpen) {
            focusChat(backtab);
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!chatOpen || !m_chatField) return false; // the cat's own press opens the chat
            m_chat->raise();
            m_chat->activateWindow();
            m_chatField->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Escape:
            if (chatOpen) {
                m_chat->raise();
                m_chat->activateWindow(); // back to the control the chat had
            } else {
                m_pet->clearFocus();
                setPetAcceptsFocus(false);
            }
            return true;
        default:
            return false;
        }
    }

    if (!(tab || backtab) || !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_chat)
        return false;
    const QList<QWidget *> stops = chatStops();
    if (stops.isEmpty() || watched != (backtab ? stops.first() : stops.last())) return false;
    focusPet(); // the cat is the stop between the chat's last control and its first
    return true;
}
