#include "widgets/StatusLine.h"

StatusLine::StatusLine(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

namespace {
// One line of about `characters` average characters, with the label's margins.
QSize oneLine(const QLabel *label, int characters) {
    const QFontMetrics metrics = label->fontMetrics();
    return QSize(metrics.averageCharWidth() * characters, metrics.height()).grownBy(label->contentsMargins());
}
} // namespace

QSize StatusLine::sizeHint() const { return oneLine(this, 40); }

QSize StatusLine::minimumSizeHint() const { return oneLine(this, 10); }
