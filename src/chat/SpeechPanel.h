#pragma once

#include <QWidget>

// The chat's borderless, transparent, always-on-top window; Escape is reported as `escapePressed`.
class SpeechPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 430;
    static constexpr int defaultHeight = 420;

    explicit SpeechPanel(QWidget *parent = nullptr);

Q_SIGNALS:
    void escapePressed();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
