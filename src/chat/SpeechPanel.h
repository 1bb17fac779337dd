#pragma once

#include <QWidget>
#include <functional>

// The chat's borderless, transparent, always-on-top window; Escape closes it through `onEscape`.
class SpeechPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 430;
    static constexpr int defaultHeight = 420;

    explicit SpeechPanel(QWidget *parent = nullptr);

    std::function<void()> onEscape;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
