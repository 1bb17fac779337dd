#pragma once

#include <QLabel>
#include <QString>

class QPaintDevice;

// The chat's status line: one line that ends in "…" when it is wider than the label, never cut
// mid-letter. `text()` stays the whole text, and so do the tooltip and the accessible description.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    // What is drawn: the text elided to the label's width, measured for `device` (null: the screen).
    QString shownText(const QPaintDevice *device = nullptr) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
