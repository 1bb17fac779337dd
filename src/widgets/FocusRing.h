#pragma once

#include <QPointer>
#include <QWidget>

// A clear 2 px ring in the theme's highlight around whatever has the keyboard focus in a
// window, drawn over the window's widgets, so focus shows on every control whatever the style
// draws (many draw a faint 1 px line). Follows the focus, and the control when it moves or its
// rows scroll.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int ringWidth = 2;
    static constexpr int ringGap = 1; // between the control and the ring

    // Adds a ring to `window`; it lives as the window's child.
    static FocusRing *install(QWidget *window);

    QWidget *target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QWidget *window);
    void follow(QWidget *focused);
    void place();

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched; // the target and its ancestors up to the window
};
