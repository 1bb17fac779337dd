#pragma once

#include <QAbstractButton>

// The round send button with an upward arrow; while a reply is on its way it is the stop
// button, a square in the circle.
class CircularSendButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CircularSendButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return {22, 22}; }

    // The circle: a square of the smaller side, centred, inset by 0.5.
    static QRectF circleRect(const QRectF &bounds);
    static double fillAlpha(bool enabled, bool pressed);

    // Shows the stop square (with its tooltip and accessible name) or the send arrow.
    void setStopMode(bool stop);
    bool isStopMode() const { return m_stopMode; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    bool m_stopMode = false;
};
