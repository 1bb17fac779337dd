/*
 * Paints a round button that follows its state. It draws a translucent blue disc, fainter when
 * pressed and fainter still when disabled, with a white upward arrow, or a small rounded white
 * square in stop mode. setStopMode switches the drawing and, through retranslate, the tooltip and
 * accessible name; a language change redoes those as well. With keyboard focus, a ring is drawn
 * first and the disc shrinks inside it.
 */
#include "chat/CircularSendButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

CircularSendButton::CircularSendButton(QWidget *parent) : QAbstractButton(parent) {
    // Tab reaches it; a click leaves the focus in the message field.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    retranslate();
}

void CircularSendButton::retranslate() {
    setToolTip(m_stopMode ? tr("Stop") : tr("Send"));
    setAccessibleName(m_stopMode ? tr("Stop") : tr("Send"));
}

void CircularSendButton::changeEvent(QEvent *event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

QRectF CircularSendButton::circleRect(const QRectF &bounds) {
    const double d = std::min(bounds.width(), bounds.height());
    QRectF square(0, 0, d, d);
    square.moveCenter(bounds.center());
    // The half-pixel inset keeps the antialiased edge inside the widget: 22×22 bounds give a
    // circle from 0.5 to 21.5.
    return square.adjusted(0.5, 0.5, -0.5, -0.5);
}

double CircularSendButton::fillAlpha(bool enabled, bool pressed) {
    if (!enabled) return 0.28;
    return pressed ? 0.66 : 0.8;
}

void CircularSendButton::setStopMode(bool stop) {
    if (m_stopMode == stop) return;
    m_stopMode = stop;
    retranslate();
    update();
}

void CircularSendButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF bounds(rect());
    if (hasFocus()) {
        // The keyboard focus: a 2 px ring in the text colour, the circle inside it.
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circleRect(bounds).adjusted(0.5, 0.5, -0.5, -0.5));
        // Moving 3 px in on each side leaves a gap between the 2 px ring and the disc. On a 22×22
        // button the disc is then 15 px across after the 0.5 inset.
        bounds.adjust(3, 3, -3, -3);
    }
    QColor blue = QColor::fromRgbF(0.0f, 0.478f, 1.0f);
    blue.setAlphaF(float(fillAlpha(isEnabled(), isDown())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(circleRect(bounds));

    QColor white = Qt::white;
    white.setAlphaF(isEnabled() ? 0.94f : 0.55f);
    const QPointF c = bounds.center();
    if (m_stopMode) {
        painter.setBrush(white);
        painter.drawRoundedRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7), 1.5, 1.5);
        return;
    }
    QPen pen(white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() - 4));
    QPainterPath head;
    head.moveTo(c.x() - 3.2, c.y() - 1.2);
    head.lineTo(c.x(), c.y() - 4.3);
    head.lineTo(c.x() + 3.2, c.y() - 1.2);
    painter.drawPath(head);
}
