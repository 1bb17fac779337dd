#include "widgets/StatusLine.h"

StatusLine::StatusLine(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

QSize StatusLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * 40, fontMetrics().height()).grownBy(margins);
}

QSize StatusLine::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * 10, fontMetrics().height()).grownBy(margins);
}
