#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

// A key that brings the chat from anywhere on the desktop. On X11 (and XWayland) the key is
// grabbed on the root window through XCB; where no X server is ours (Wayland alone, offscreen)
// it is `unsupported`, and `mizzpet --toggle-chat` bound by the desktop stands in for it.
class GlobalShortcut : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    enum class State { off, active, taken, unsupported };

    // X11's view of a key: the keysym and the modifier mask (Shift 1, Control 4, Mod1 8, Mod4 64).
    struct X11Key {
        quint32 keysym = 0;
        quint16 modifiers = 0;
        bool operator==(const X11Key &) const = default;
    };

    explicit GlobalShortcut(QObject *parent = nullptr);
    ~GlobalShortcut() override;

    // Grabs `key` instead of the key held before; an empty sequence turns the shortcut off.
    State setKey(const QKeySequence &key);
    QKeySequence key() const { return m_key; }
    State state() const { return m_state; }

    // The first chord of `key` as X11 names it; absent for keys this grab cannot name.
    static std::optional<X11Key> x11Key(const QKeySequence &key);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Push to talk. With holding on, a short press still toggles (on its release) and a press
    // held longer than `holdDelay` reports `holdStarted` and, at its real release, `holdEnded`.
    static constexpr std::chrono::milliseconds holdDelay{500};
    void setHoldEnabled(bool on);
    bool holdEnabled() const { return m_holdEnabled; }
    // One press or release of the grabbed key at the X server's `time` (ms). The server's
    // auto-repeat sends a release and a press with the same time; only a release not followed
    // by such a press ends the hold.
    void keyEvent(bool pressed, quint32 time);

Q_SIGNALS:
    void activated();
    void holdStarted();
    void holdEnded();
    void stateChanged(GlobalShortcut::State state);

private:
    void release();
    State grab();
    void heldLong();
    void releasedForReal();

    QKeySequence m_key;
    State m_state = State::off;
    quint8 m_keycode = 0;
    quint16 m_modifiers = 0;
    quint32 m_lastReleaseTime = 0;
    bool m_holdEnabled = false;
    bool m_down = false;
    bool m_holding = false;
    bool m_releasePending = false; // a release waits to be told from an auto-repeat's
    QTimer m_holdTimer;
    QTimer m_releaseTimer;
};
