#pragma once

#include <QAbstractButton>

// The round microphone button beside the send button: held (by the mouse, or Space with the
// keyboard focus on it) the cat listens; it turns red while it does.
class MicButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit MicButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return {22, 22}; }

    void setListening(bool listening);
    bool isListening() const { return m_listening; }
    // The circle's fill: red while listening.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    bool m_listening = false;
};
