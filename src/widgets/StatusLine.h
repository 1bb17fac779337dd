#pragma once

#include <QLabel>

// A wrapped line of status text whose size hints do not follow its text. A word-wrapped QLabel
// measures a new text several ways (at no width, at eighty characters, at its own width) for
// the window's layout; this one is a line tall and as wide as the window makes it, and a longer
// message still wraps onto more lines through heightForWidth.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
