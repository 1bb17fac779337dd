#pragma once

#include <QString>
#include <QWidget>

// What a screen reader is told of things that happen away from the focus (a reply complete, a
// tool at work, an error). Qt 6.4 has no announcement call, so this is a status-bar object whose
// accessible name is the latest news: each `announce` sets it and sends one name change, the
// event screen readers follow. It paints nothing and takes no room.
class LiveStatus : public QWidget {
    Q_OBJECT
public:
    explicit LiveStatus(QWidget *parent = nullptr);

    // Says `text` once, also when it repeats the last news.
    void announce(const QString &text);
    QString lastAnnouncement() const { return m_text; }

    QSize sizeHint() const override { return {1, 1}; }

Q_SIGNALS:
    // Each name change sent, also while no screen reader listens (Qt then drops the event).
    void announced(const QString &text);

private:
    QString m_text;
};
