#include "chat/SpeechBubbleView.h"

#include "widgets/CompositingWatch.h"
#include "widgets/DesktopBackdrop.h"
#include "widgets/FloatingWindow.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

SpeechBubbleView::SpeechBubbleView(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_composited = CompositingWatch::instance()->active();
    connect(CompositingWatch::instance(), &CompositingWatch::changed, this, &SpeechBubbleView::compositingChanged);
}

void SpeechBubbleView::compositingChanged(bool composited) {
    if (composited == m_composited) return;
    m_composited = composited;
    update();
    fitWindowShape();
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

// Without a compositor there is no shadow, and a light bubble on a light desktop all but
// vanishes: one mid grey stands 3:1 off a white or a black desktop and off either bubble.
QColor SpeechBubbleView::strokeColor(const QPalette &) { return QColor(128, 128, 128); }

void SpeechBubbleView::paintBubble(QPainter &painter, const QRectF &bounds, const QColor &fill, const QColor &stroke) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubblePath(bounds);
    paintShadow(painter, path);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillPath(path, fill);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // One whole pixel just inside the fill's edge, so the window's cut keeps all of it.
    painter.strokePath(bubblePath(bounds.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(stroke, 1));
}

void SpeechBubbleView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QColor fill = fillColor(palette()), stroke = strokeColor(palette());
    const QTransform t = painter.deviceTransform();
    const qreal ratio = t.m11();
    if (t.type() > QTransform::TxScale || t.m22() != ratio || ratio <= 0) {
        paintBubble(painter, QRectF(rect()), fill, stroke);
        return;
    }
    // The bubble is painted once per size and palette; a paint then copies only what needs
    // repainting, so a blinking text cursor costs a few pixels instead of eleven shadow rings.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    QImage backdrop = m_composited || window() == this ? QImage() : DesktopBackdrop::of(window())->under(this);
    if (backdrop.size() != pixels) backdrop = QImage();
    if (m_background.size() != pixels || m_background.devicePixelRatio() != ratio || m_backgroundFill != fill ||
        m_backgroundStroke != stroke || m_backgroundSolid == m_composited ||
        m_backgroundBackdrop != backdrop.cacheKey()) {
        m_background = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        QPainter cache(&m_background);
        paintBubble(cache, QRectF(rect()), fill, stroke);
        cache.end();
        // Nothing blends the window into the desktop: the bubble's edge is blended over the
        // desktop's picture where it is known, else drawn solid (the shadow falls outside the
        // window's cut).
        if (!backdrop.isNull()) {
            QImage blended = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            blended.setDevicePixelRatio(ratio);
            QPainter over(&blended);
            over.drawImage(QPointF(0, 0), m_background);
            over.end();
            m_background = blended;
        } else if (!m_composited) {
            FloatingWindow::makeSolid(m_background);
        }
        m_backgroundSolid = !m_composited;
        m_backgroundBackdrop = backdrop.cacheKey();
        m_backgroundFill = fill;
        m_backgroundStroke = stroke;
    }
    for (const QRect &r : event->region())
        painter.drawImage(QRectF(r), m_background,
                          QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void SpeechBubbleView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange ||
        event->type() == QEvent::ApplicationPaletteChange) {
        update();
        fitWindowShape();
        Q_EMIT appearanceChanged();
    }
}

void SpeechBubbleView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Shown before the window is mapped: the shape and the shadow hint are there from the start.
    fitWindowShape();
    if (window() != this)
        connect(DesktopBackdrop::of(window()), &DesktopBackdrop::changed, this, qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
    if (window() != this) FloatingWindow::settleCompositorShadow(window());
}

void SpeechBubbleView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (isVisible()) fitWindowShape();
}

void SpeechBubbleView::fitWindowShape() {
    QWidget *top = window();
    if (!isVisible() || top == this || !(FloatingWindow::nativeShapes() || !m_composited)) return;
    // The bubble is drawn once more into an image of the window's scale to find its pixels: this
    // happens only when the size, the palette or the compositor changes.
    const qreal ratio = top->devicePixelRatioF();
    QImage image(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintBubble(painter, QRectF(rect()), fillColor(palette()), strokeColor(palette()));
    }
    QRegion shape = FloatingWindow::opaqueRegion(image, FloatingWindow::shapeAlpha(m_composited).cut);
    if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1); // an empty shape would show the whole window
    shape.translate(mapTo(top, QPoint(0, 0)));
    const WId native = top->internalWinId();
    if (shape == m_shape && native == m_shapedWindow) return;
    if (native != m_shapedWindow) FloatingWindow::suppressCompositorShadow(top);
    m_shape = shape;
    m_shapedWindow = top->internalWinId();
    FloatingWindow::setWindowShape(top, shape);
}
