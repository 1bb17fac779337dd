#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// What lies under a floating window, for blending its soft edge where no compositor does.
// X11 keeps no picture of what a mapped window covers, but where only the desktop lies under
// the window (the root, or the desktop's own window), that picture is the wallpaper the desktop
// publishes on the root window (_XROOTPMAP_ID). Anywhere else (another window beneath, no wallpaper published, a compositor
// running, not X11) there is no backdrop and the edge is drawn solid in its own colour.
// Follows the window's moves, windows coming and going beneath it and wallpaper changes.
class DesktopBackdrop : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The window's one backdrop, made on first use; looked for only while no compositor runs.
    static DesktopBackdrop *of(QWidget *window);
    ~DesktopBackdrop() override;

    // The desktop under the window, in device pixels of the window's size; null when unknown.
    const QImage &image() const { return m_image; }
    // The part under `widget` (a child of the window, or the window), device pixels of its size.
    QImage under(const QWidget *widget) const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DesktopBackdrop(QWidget *window);
    void setActive(bool active);
    void refresh();
    void setImage(QImage image);

    QPointer<QWidget> m_window;
    QImage m_image;
    QTimer m_refresh; // many moves and restacks in a row make one look
    bool m_active = false;
    bool m_subscribed = false;
    quint32 m_wallpaperAtom = 0;
};
