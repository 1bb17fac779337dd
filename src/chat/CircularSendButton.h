#pragma once

#include <QAbstractButton>

// The round send button with an upward arrow.
class CircularSendButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CircularSendButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return {22, 22}; }

    // The circle: a square of the smaller side, centred, inset by 0.5.
    static QRectF circleRect(const QRectF &bounds);
    static double fillAlpha(bool enabled, bool pressed);

protected:
    void paintEvent(QPaintEvent *event) override;
};
