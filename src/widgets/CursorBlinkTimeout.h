#pragma once

#include <QObject>
#include <QTimer>

// Stops text cursors blinking after a while without input, as GNOME does: the chat's input
// keeps focus while the chat is open, and a cursor blinking there for hours repaints the
// translucent bubble twice a second for nothing. The cursor stays shown, steady; the next key
// press, click or input-method event starts the blinking again.
class CursorBlinkTimeout : public QObject {
public:
    explicit CursorBlinkTimeout(int idleMs = 10000, QObject *parent = nullptr);
    ~CursorBlinkTimeout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopBlinking();

    int m_flashTime; // the desktop's own blink period
    bool m_stopped = false;
    QTimer m_idle;
};
