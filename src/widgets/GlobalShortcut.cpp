/*
 * Grabs one key chord on the X11 root window through the application's XCB connection and turns
 * its presses and releases into activated, holdStarted and holdEnded signals. setKey() drops any
 * old grab and calls grab(), which converts the Qt chord to a keysym and modifier mask, finds a
 * keycode for it and grabs it under each Caps/Num Lock combination. Installed as the application's
 * native event filter, the object matches key events against the stored keycode and modifiers and
 * feeds keyEvent(). There, two single-shot timers tell auto-repeat from real releases and short
 * presses from held ones. Without XCB every grab reports unsupported.
 */
#include "widgets/GlobalShortcut.h"

#include <QGuiApplication>
#include <cstdlib>

#ifdef MIZZPET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
// X11 core modifier bits; lockStates treats Mod2 as Num Lock, and x11Key() maps Alt to Mod1 and
// Meta to Mod4.
constexpr quint16 shiftMask = 1, lockMask = 2, controlMask = 4, mod1Mask = 8, mod2Mask = 16, mod4Mask = 64;
// Caps Lock and Num Lock must not stop the key: it is grabbed with each of their states.
constexpr quint16 lockStates[] = {0, lockMask, mod2Mask, lockMask | mod2Mask};

std::optional<quint32> keysymOf(int key) {
    // Letters are checked first because Qt's Key_A..Key_Z lie inside the printable range below and
    // would otherwise keep their upper-case code; Key_Q (0x51) gives 'q' (0x71).
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return quint32(key - Qt::Key_A + 'a');
    if (key >= 0x20 && key <= 0x7e) return quint32(key); // Latin-1 printable: the same code
    // Function keys take consecutive keysyms from 0xffbe, so Key_F3 gives 0xffbe + 2 = 0xffc0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return quint32(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_End:
        return 0xff57;
    // Any other key has no keysym here, so x11Key() yields nothing and grab() reports unsupported.
    default:
        return std::nullopt;
    }
}

#ifdef MIZZPET_HAVE_XCB
xcb_connection_t *x11Connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The first screen's root is used; with no screens the grab window is XCB_WINDOW_NONE.
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The first keycode whose keyboard mapping holds `keysym`; 0 when none does.
quint8 keycodeOf(xcb_connection_t *c, quint32 keysym) {
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr);
    if (!reply) return 0;
    // The reply lists keysyms_per_keycode columns for each keycode, row after row, so keycode
    // min_keycode + code starts at index code * perCode.
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    quint8 found = 0;
    // The outer loop stops at the first matching keycode, so a keysym that sits on several keys is
    // grabbed on the lowest one.
    for (int code = 0; code < count && !found; ++code)
        for (int column = 0; column < perCode; ++column)
            if (syms[code * perCode + column] == keysym) {
                found = quint8(setup->min_keycode + code);
                break;
            }
    // The reply is freed after the scan whether or not a keycode was found.
    std::free(reply);
    return found;
}
#endif
} // namespace

GlobalShortcut::GlobalShortcut(QObject *parent) : QObject(parent) {
    // Without an application object the filter is never installed and no key event reaches it.
    if (QCoreApplication *app = QCoreApplication::instance()) app->installNativeEventFilter(this);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(holdDelay);
    connect(&m_holdTimer, &QTimer::timeout, this, &GlobalShortcut::heldLong);
    // The auto-repeat's press comes in the same batch as its release; this is ample.
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(std::chrono::milliseconds(40));
    connect(&m_releaseTimer, &QTimer::timeout, this, &GlobalShortcut::releasedForReal);
}

GlobalShortcut::~GlobalShortcut() {
    // Ungrabbing first lets the key reach other clients again once this object is gone.
    release();
    if (QCoreApplication *app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

std::optional<GlobalShortcut::X11Key> GlobalShortcut::x11Key(const QKeySequence &key) {
    if (key.isEmpty()) return std::nullopt;
    // Only the first chord counts, so Ctrl+K, Ctrl+C is read as Ctrl+K; Ctrl+Alt+T gives keysym
    // 't' with mask 4 | 8 = 12.
    const QKeyCombination chord = key[0];
    const auto keysym = keysymOf(chord.key());
    if (!keysym) return std::nullopt;
    const Qt::KeyboardModifiers mods = chord.keyboardModifiers();
    quint16 mask = 0;
    if (mods & Qt::ShiftModifier) mask |= shiftMask;
    if (mods & Qt::ControlModifier) mask |= controlMask;
    if (mods & Qt::AltModifier) mask |= mod1Mask;
    if (mods & Qt::MetaModifier) mask |= mod4Mask;
    return X11Key{*keysym, mask};
}

GlobalShortcut::State GlobalShortcut::setKey(const QKeySequence &key) {
    // The old key is ungrabbed by the stored keycode and modifiers before the new key replaces
    // them.
    release();
    m_key = key;
    const State state = key.isEmpty() ? State::off : grab();
    // stateChanged fires only when the state differs, so a new key that is also active emits
    // nothing.
    if (std::exchange(m_state, state) != state) Q_EMIT stateChanged(state);
    return state;
}

GlobalShortcut::State GlobalShortcut::grab() {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    const auto key = x11Key(m_key);
    if (!c || !key) return State::unsupported;
    const quint8 keycode = keycodeOf(c, key->keysym);
    if (!keycode) return State::unsupported;
    const xcb_window_t root = rootWindow(c);
    // One round trip for all four grabs: another client's grab of the key answers BadAccess.
    xcb_void_cookie_t cookies[std::size(lockStates)];
    // Checked requests keep their errors for xcb_request_check instead of sending them to the
    // event queue.
    for (size_t i = 0; i < std::size(lockStates); ++i)
        cookies[i] = xcb_grab_key_checked(c, 1, root, quint16(key->modifiers | lockStates[i]), keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool taken = false;
    for (xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            taken = true;
            std::free(error);
        }
    // Keycode and modifiers are stored even when a grab failed, so release() can undo the grabs
    // made for all four lock states.
    m_keycode = keycode;
    m_modifiers = key->modifiers;
    if (taken) {
        release();
        return State::taken;
    }
    return State::active;
#else
    return State::unsupported;
#endif
}

void GlobalShortcut::release() {
#ifdef MIZZPET_HAVE_XCB
    // A keycode of 0 means nothing is grabbed.
    if (!m_keycode) return;
    if (xcb_connection_t *c = x11Connection()) {
        const xcb_window_t root = rootWindow(c);
        for (quint16 lock : lockStates) xcb_ungrab_key(c, m_keycode, root, quint16(m_modifiers | lock));
        // XCB only queues the ungrab requests; the flush sends them now.
        xcb_flush(c);
    }
#endif
    m_keycode = 0;
}

bool GlobalShortcut::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
#ifdef MIZZPET_HAVE_XCB
    // Events are consumed only while the grab is active and they come from the XCB platform.
    if (!m_keycode || m_state != State::active || eventType != "xcb_generic_event_t") return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client, so it is masked off before the type is
    // compared.
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    // Lock bits are left out of the comparison, so a press with Caps or Num Lock on still matches
    // the mask, while a press with an extra Shift does not.
    const quint16 relevant = shiftMask | controlMask | mod1Mask | mod4Mask;
    if (key->detail != m_keycode || (key->state & relevant) != m_modifiers) return false;
    keyEvent(type == XCB_KEY_PRESS, key->time);
    // Returning true keeps the matched key event away from Qt's own handling.
    return true;
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    return false;
#endif
}

void GlobalShortcut::setHoldEnabled(bool on) {
    // Switching mode forgets any press in progress and ends a hold that had started.
    if (m_holdEnabled == on) return;
    m_holdEnabled = on;
    m_holdTimer.stop();
    m_releaseTimer.stop();
    m_down = m_releasePending = false;
    if (std::exchange(m_holding, false)) Q_EMIT holdEnded();
}

void GlobalShortcut::keyEvent(bool pressed, quint32 time) {
    // Without holding, a press at 100 emits activated, and an auto-repeat release and press both
    // stamped 600 match, so that press is dropped.
    if (!m_holdEnabled) {
        // The server's auto-repeat sends a release and a press at the same moment: one toggle per press.
        if (!pressed)
            m_lastReleaseTime = time;
        else if (time != m_lastReleaseTime)
            Q_EMIT activated();
        return;
    }
    if (!pressed) {
        // A release with no press seen in holding mode is ignored.
        if (!m_down) return;
        m_lastReleaseTime = time;
        m_releasePending = true;
        // The release is confirmed only after 40 ms pass without a press carrying the same time.
        m_releaseTimer.start();
        return;
    }
    if (m_releasePending && time == m_lastReleaseTime) { // auto-repeat: the key is still down
        m_releasePending = false;
        m_releaseTimer.stop();
        return;
    }
    // Settling it first emits the toggle or holdEnded for the earlier press before this press
    // starts anew.
    if (m_releasePending) releasedForReal(); // a new press after a release not yet settled
    if (m_down) return;
    m_down = true;
    // If no confirmed release comes within holdDelay (500 ms), heldLong() starts the hold.
    m_holdTimer.start();
}

void GlobalShortcut::heldLong() {
    // A release waiting to be confirmed means the key came up before the delay.
    if (!m_down || m_releasePending) return;
    m_holding = true;
    Q_EMIT holdStarted();
}

void GlobalShortcut::releasedForReal() {
    m_releaseTimer.stop();
    m_holdTimer.stop();
    m_releasePending = false;
    m_down = false;
    // A release after a hold ends it, while a release before holdDelay counts as one short press
    // and toggles.
    if (std::exchange(m_holding, false))
        Q_EMIT holdEnded();
    else
        Q_EMIT activated();
}
