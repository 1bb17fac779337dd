/*
 * Stores the whole text on the label and copies it to the tooltip and the accessible description,
 * then paints its own single elided line in place of QLabel's.
 */
#include "chat/StatusLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

StatusLabel::StatusLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void StatusLabel::setText(const QString &text) {
    QLabel::setText(text);
    setToolTip(text);
    setAccessibleDescription(text);
}

// Uses font metrics for the painting device when one is given, so the cut fits that device; the
// width is the contents rectangle's.
QString StatusLabel::shownText(const QPaintDevice *device) const {
    const QFontMetricsF metrics = device ? QFontMetricsF(font(), device) : QFontMetricsF(font());
    return metrics.elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void StatusLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(painter.device()), foregroundRole());
}
