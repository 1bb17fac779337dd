/*
 * Watches a calendar root and each calendar folder under it with inotify on Linux, and emits
 * changed() once a burst of activity has settled. watch() sets the root and rebuilds all watches.
 * When the root does not exist yet, its nearest existing ancestor is watched in its place, and any
 * event there makes the watches be rebuilt further down. On other platforms add() returns -1, so
 * nothing is watched.
 */
#include "reminders/CalendarFolderWatch.h"

#include "integrations/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

CalendarFolderWatch::CalendarFolderWatch(QObject *parent) : QObject(parent) {
    // Single-shot and restarted by each burst of events, so changed() comes once, settleMs after
    // the last burst.
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &CalendarFolderWatch::changed);
#ifdef __linux__
    // Non-blocking, so the read loop in takeNotifications ends when the queue is empty instead of
    // waiting.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CalendarFolderWatch::takeNotifications);
    }
#endif
}

CalendarFolderWatch::~CalendarFolderWatch() {
#ifdef __linux__
    // The notifier goes before the descriptor is closed, so it is never left watching a closed
    // descriptor.
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
#endif
}

int CalendarFolderWatch::add(const QString &path) {
#ifdef __linux__
    if (m_fd < 0) return -1;
    // IN_ONLYDIR makes the watch fail on a path that is not a directory. DELETE_SELF and MOVE_SELF
    // report the watched folder itself going away.
    return ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                               IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

void CalendarFolderWatch::remove(int &watch) {
#ifdef __linux__
    if (m_fd >= 0 && watch >= 0) ::inotify_rm_watch(m_fd, watch);
#endif
    // Reset to -1 so the same watch is never removed twice.
    watch = -1;
}

void CalendarFolderWatch::watch(const QString &root) {
    // remove() resets only the loop's copy here, so the map is cleared right after.
    for (int wd : std::as_const(m_calendars)) remove(wd);
    m_calendars.clear();
    remove(m_rootWatch);
    remove(m_ancestorWatch);
    m_root = root;
    watchCalendars();
}

// Calendars come and go under the root: each one present is watched. A root not made yet (the
// first event the cat adds makes it) is waited for in the nearest folder that exists.
void CalendarFolderWatch::watchCalendars() {
    if (m_root.isEmpty()) return;
    // Climbs to the parent until it reaches a folder that exists, or the filesystem root, whose
    // parent is itself.
    auto nearest = [this] {
        QString path = QDir::cleanPath(QDir(m_root).absolutePath());
        while (!QFileInfo(path).isDir() && path != QFileInfo(path).absolutePath()) path = QFileInfo(path).absolutePath();
        return path;
    };
    // A folder made between the look and the watch is seen by looking again.
    for (QString ancestor = nearest(), watched; m_rootWatch < 0 && ancestor != watched; ancestor = nearest()) {
        remove(m_ancestorWatch);
        if (ancestor == QDir::cleanPath(QDir(m_root).absolutePath())) {
            m_rootWatch = add(m_root);
            break;
        }
        m_ancestorWatch = add(ancestor);
        watched = ancestor;
    }
    if (m_rootWatch >= 0) remove(m_ancestorWatch);
    QHash<QString, int> now;
    for (const QFileInfo &calendar : Vdir::calendarFolders(m_root)) {
        const QString path = calendar.absoluteFilePath();
        // A calendar that is still present keeps its watch descriptor, and only new ones are
        // added.
        const int known = m_calendars.value(path, -1);
        now.insert(path, known >= 0 ? known : add(path));
    }
    m_calendars = std::move(now);
}

void CalendarFolderWatch::takeNotifications() {
#ifdef __linux__
    // Events are variable-length (a header plus `len` name bytes), so the buffer is aligned for
    // inotify_event and walked by each event's size.
    alignas(inotify_event) char buffer[16384];
    bool calendarsMoved = false, any = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            any = true;
            // An event on the root or ancestor, a watch dropped by the kernel, or a queue overflow
            // may mean the set of calendars changed.
            if (event->wd == m_rootWatch || event->wd == m_ancestorWatch || (event->mask & (IN_IGNORED | IN_Q_OVERFLOW)))
                calendarsMoved = true;
            // The ancestor's watch is dropped on any event; watchCalendars below looks for the
            // nearest folder again.
            if (event->wd == m_ancestorWatch) {
                remove(m_ancestorWatch); // watched again further down, or no more
                continue;
            }
            // The root's watch is gone, so it is forgotten and watchCalendars tries to watch the
            // root again.
            if (event->wd == m_rootWatch && (event->mask & IN_IGNORED)) m_rootWatch = -1;
        }
    }
    if (calendarsMoved) {
        // Calendars came, went or moved: all watched afresh.
        for (int wd : std::as_const(m_calendars)) ::inotify_rm_watch(m_fd, wd);
        m_calendars.clear();
        watchCalendars();
        any = true;
    }
    // Any event at all restarts the settle timer.
    if (any) m_settle.start();
#endif
}
