#include "chat/SpeechBubbleView.h"

#include <QEvent>
#include <QPainter>

SpeechBubbleView::SpeechBubbleView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void SpeechBubbleView::paintShadow(QPainter &painter, const QPainterPath &path) {
    // Black at 0.13 fading out over an 11-point radius, 3 points lower than the bubble:
    // stacked strokes of growing width give the soft edge without an offscreen blur.
    constexpr int radius = 11;
    const QPainterPath shadow = path.translated(0, 3);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = radius; i >= 1; --i) {
        QPen pen(QColor::fromRgbF(0, 0, 0, 0.13f / radius), 2.0 * i);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(shadow);
    }
    painter.restore();
}

QPainterPath SpeechBubbleView::bubblePath(const QRectF &bounds) {
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(10, 10, -10, -10), 32, 32);
    return path;
}

QColor SpeechBubbleView::fillColor(const QPalette &palette) {
    QColor c = palette.color(QPalette::Window);
    c.setAlphaF(0.965f);
    return c;
}

QColor SpeechBubbleView::strokeColor(const QPalette &palette) {
    QColor c = palette.color(QPalette::Mid);
    c.setAlphaF(0.1f);
    return c;
}

void SpeechBubbleView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubblePath(QRectF(rect()));
    paintShadow(painter, path);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(path, fillColor(palette()));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen pen(strokeColor(palette()), 0.5);
    painter.strokePath(path, pen);
}

void SpeechBubbleView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        update();
        if (onAppearanceChange) onAppearanceChange();
    }
}
