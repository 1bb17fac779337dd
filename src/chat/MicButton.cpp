/*
 * Draws and labels the round hold-to-talk button. The constructor sets its name, focus policy and
 * cursor, then calls retranslate, which writes the tooltip and accessible texts; the description
 * depends on the listening state. setListening redoes those texts and repaints only when the state
 * actually changes, and a language change also calls retranslate. paintEvent draws a focus ring
 * when focused, fills the circle with fillColor, and draws a white microphone on top.
 */
#include "chat/MicButton.h"

#include "chat/CircularSendButton.h"

#include <QEvent>
#include <QPainter>

MicButton::MicButton(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("micButton"));
    // Tab reaches it, so Space can be held on it; a click leaves the focus in the message field.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    retranslate();
}

void MicButton::retranslate() {
    setToolTip(tr("Hold to Talk"));
    setAccessibleName(tr("Hold to Talk"));
    setAccessibleDescription(m_listening ? tr("Listening; release to stop")
                                         : tr("Hold to speak a message; what you say is sent to the speech endpoint "
                                              "chosen in Settings"));
}

void MicButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void MicButton::setListening(bool listening) {
    // Returning early skips retranslating and repainting when the state has not changed.
    if (m_listening == listening) return;
    m_listening = listening;
    retranslate();
    update();
}

QColor MicButton::fillColor() const {
    if (m_listening) return QColor::fromRgbF(1.0f, 0.231f, 0.188f); // the system red
    QColor grey = palette().color(QPalette::WindowText);
    // The alpha is 0.45 while pressed, 0.3 at rest, and 0.15 when disabled.
    grey.setAlphaF(isEnabled() ? (isDown() ? 0.45f : 0.3f) : 0.15f);
    return grey;
}

void MicButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF bounds(rect());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(CircularSendButton::circleRect(bounds).adjusted(0.5, 0.5, -0.5, -0.5));
        // The ring takes the outer edge, so the fill shrinks inside it: at the 22 by 22 size hint,
        // the bounds become 16 by 16 at (3, 3).
        bounds.adjust(3, 3, -3, -3);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawEllipse(CircularSendButton::circleRect(bounds));

    // The microphone: a capsule, the cradle under it and its stem.
    const QPointF c = bounds.center();
    QColor white = Qt::white;
    white.setAlphaF(isEnabled() ? 0.94f : 0.55f);
    painter.setBrush(white);
    painter.drawRoundedRect(QRectF(c.x() - 2, c.y() - 5, 4, 7), 2, 2);
    painter.setPen(QPen(white, 1.3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so this starts at 180° and sweeps 180°
    // counter-clockwise, which is the lower half circle that forms the cradle.
    painter.drawArc(QRectF(c.x() - 3.8, c.y() - 3.5, 7.6, 7.6), 180 * 16, 180 * 16);
    painter.drawLine(QPointF(c.x(), c.y() + 4.1), QPointF(c.x(), c.y() + 5.5));
}
