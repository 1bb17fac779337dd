#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QHash>

class QSocketNotifier;

// Tells when anything in a vdir root or its calendar folders changes (inotify on Linux; elsewhere
// it stays silent and the schedule is built again at its refresh). A burst of changes (a sync
// writing many files) is told once, a moment after it settles.
class CalendarFolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 300;

    explicit CalendarFolderWatch(QObject *parent = nullptr);
    ~CalendarFolderWatch() override;

    // Watches `root` (and the calendars in it) instead of what was watched before; empty: nothing.
    void watch(const QString &root);

Q_SIGNALS:
    void changed();

private:
    void takeNotifications();
    void watchCalendars();
    int add(const QString &path);
    void remove(int &watch);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_root;
    int m_rootWatch = -1;
    int m_ancestorWatch = -1; // while the root does not exist: its nearest existing folder
    QHash<QString, int> m_calendars; // folder → watch
    QTimer m_settle;
};
