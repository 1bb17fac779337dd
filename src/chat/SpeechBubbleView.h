#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

class QPainter;

// The rounded speech bubble behind the chat's widgets, with a soft shadow; it tells its owner
// when the light/dark palette changes, and cuts the window to the bubble where that is needed
// (see FloatingWindow::shapeAlpha).
class SpeechBubbleView : public QWidget {
    Q_OBJECT
public:
    explicit SpeechBubbleView(QWidget *parent = nullptr);

    // The bubble: the bounds inset by 10 with corner radius 32.
    static QPainterPath bubblePath(const QRectF &bounds);
    static QColor fillColor(const QPalette &palette);
    static QColor strokeColor(const QPalette &palette);

    // Without a compositor the window is cut to the bubble and the bubble is painted solid.
    void compositingChanged(bool composited);

Q_SIGNALS:
    void appearanceChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static void paintShadow(QPainter &painter, const QPainterPath &path);
    static void paintBubble(QPainter &painter, const QRectF &bounds, const QColor &fill, const QColor &stroke);

    QImage m_background; // the painted bubble, for partial repaints
    QColor m_backgroundFill, m_backgroundStroke;
    bool m_backgroundSolid = false;
    qint64 m_backgroundBackdrop = 0; // the desktop picture it was blended over, if any

    // Cuts the window to the painted bubble, when the bubble or the compositor changed.
    void fitWindowShape();
    bool m_composited = true;
    QRegion m_shape;
    WId m_shapedWindow = 0;
};
