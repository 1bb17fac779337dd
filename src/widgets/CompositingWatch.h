#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

// Tells the floating windows when a compositing manager starts or stops, so they can cut
// themselves to what they paint (or stop cutting) while the app runs. On X11 the server says so
// itself (XFixes selection events on _NET_WM_CM_S<screen>): nothing is polled. Without XFixes it
// asks every 2 s; elsewhere compositing never changes.
class CompositingWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The application's one watch, made on first use (after the QGuiApplication).
    static CompositingWatch *instance();

    bool active() const { return m_active; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed(bool active);

private:
    CompositingWatch();
    // Asks the X server to report changes of the compositing selection; false when it cannot.
    bool subscribe();
    void update(bool active);

    bool m_active = true;
    quint8 m_selectionNotify = 0; // XFixes' SelectionNotify event code; 0 without XFixes
    quint32 m_selection = 0;      // the _NET_WM_CM_S<screen> atom
    QTimer m_poll;
};
