/*
 * Draws a highlight-coloured rounded ring over the widget that holds keyboard focus, as a
 * mouse-transparent child of a top-level window. Application focus changes reach follow(), which
 * picks the target and moves event filters onto the target's ancestor chain. Moves, resizes, shows
 * and hides anywhere on that chain run place() again through eventFilter(). place() sizes the ring
 * to the target plus a margin, clipped to scroll viewports, and paintEvent() strokes inside that
 * rectangle.
 */
#include "widgets/FocusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusRing *FocusRing::install(QWidget *window) { return new FocusRing(window); }

FocusRing::FocusRing(QWidget *window) : QWidget(window) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Each focus change anywhere in the application re-targets the ring, and focus moving to
    // another window hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::follow(QWidget *focused) {
    // Filters on the previous chain come off first, and QPointer skips any ancestor that was
    // deleted meanwhile.
    for (const QPointer<QWidget> &watched : std::as_const(m_watched))
        if (watched) watched->removeEventFilter(this);
    m_watched.clear();
    // Only keyboard-reachable controls of this window; a text view shows its own caret.
    const bool ours = focused && focused->window() == window() && (focused->focusPolicy() & Qt::TabFocus);
    m_target = ours ? focused : nullptr;
    if (!m_target) {
        hide();
        return;
    }
    for (QWidget *w = m_target; w && w != window(); w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
    place();
}

void FocusRing::place() {
    if (!m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    // With a 2 px ring and a 1 px gap the margin is 3, so a 100x30 control at (10,10) gets a ring
    // widget at (7,7) sized 106x36.
    const int margin = ringWidth + ringGap;
    QRect area(m_target->mapTo(window(), QPoint(0, 0)), m_target->size());
    // Inside a scroll area the ring keeps to what is seen of the control.
    for (QWidget *w = m_target->parentWidget(); w && w != window(); w = w->parentWidget())
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); scroll && scroll->viewport() == w)
            area = area.intersected(QRect(w->mapTo(window(), QPoint(0, 0)), w->size()));
    if (area.isEmpty()) { // scrolled out of sight
        hide();
        return;
    }
    setGeometry(area.adjusted(-margin, -margin, margin, margin));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), ringWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half the pen width keeps the whole 2 px
    // stroke inside the widget.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(ringWidth / 2.0, ringWidth / 2.0, -ringWidth / 2.0, -ringWidth / 2.0), 4, 4);
}
