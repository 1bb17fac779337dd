#pragma once

#include "integrations/CalendarStore.h"

#include <QMutex>
#include <QTimeZone>
#include <memory>
#include <unordered_map>
#include <vector>

class AppSettings;

// Calendars as vdir folders (the layout vdirsyncer and khal use): one folder per calendar with
// its name in a `displayname` file, one iCalendar file per event. Read and written with
// libical on a worker thread; parsed files are kept between reads. Access is the user's
// answer to an in-app prompt, kept in AppSettings.
class VdirCalendarStore : public CalendarStore {
public:
    // An empty folder means the configured one, read again for every operation; null settings
    // the standard store's.
    explicit VdirCalendarStore(QString folder = {}, std::shared_ptr<AppSettings> settings = nullptr);
    ~VdirCalendarStore() override;

    // The calendars folder setting, else <Application Support>/MizzPet/calendars.
    static QString configuredFolder(const AppSettings &settings);

    CalendarAuthorizationStatus authorizationStatus() const override;
    QCoro::Task<bool> requestFullAccess() override;
    QCoro::Task<QList<CalendarEvent>> events(QDateTime start, QDateTime end) override;
    QCoro::Task<std::optional<CalendarInfo>> defaultCalendarForNewEvents() override;
    QCoro::Task<void> save(NewCalendarEvent event, CalendarInfo calendar) override;

    // The blocking parts, pure functions of their arguments (run on a worker thread).
    // Unreadable or corrupt files are skipped; recurring events are expanded into the range.
    // Only events that can still be among the listed earliest are kept. Throws MizzError when a
    // repeat rule would cost too much to expand, or the read runs out of time.
    static QList<CalendarEvent> readEvents(const QString &folder, const QDateTime &start, const QDateTime &end,
                                           const QTimeZone &localZone);

    // Which file, and which version of it.
    struct FileStamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = 0;
        qint64 size = -1;
        bool operator==(const FileStamp &) const = default;
    };
    struct ParsedFile;
    // readEvents with every event file parsed once and kept, parsed again when its modification
    // time or size changes. Reads may come from any thread; they run one at a time.
    class Index {
    public:
        Index();
        ~Index();
        // `keepAll`: every event in the range, with its UID and alarms (the reminders' read).
        QList<CalendarEvent> read(const QString &folder, const QDateTime &start, const QDateTime &end,
                                  const QTimeZone &localZone, bool keepAll = false);

    private:
        struct CalendarFolder {
            int watch = -1;
            bool changed = true;
            quint64 generation = 0;
            std::vector<ParsedFile *> files; // in listing order, owned by m_files
        };
        void takeNotifications();
        bool watch(const QString &path, CalendarFolder &folder);
        void forget(int watch);

        QMutex m_mutex;
        int m_notifier = -1;
        std::unordered_map<QString, ParsedFile> m_files;
        std::unordered_map<QString, CalendarFolder> m_folders;
        quint64 m_generation = 0;
    };
    static std::optional<CalendarInfo> chooseDefaultCalendar(const QString &folder, const QString &preferred);
    // The calendars new events can go to, in the order chooseDefaultCalendar tries them.
    static QList<CalendarInfo> writableCalendars(const QString &folder);
    // Null on success, else the reason.
    static std::optional<QString> writeEvent(const QString &folder, const NewCalendarEvent &event,
                                             const CalendarInfo &calendar);

private:
    QString folder() const;
    QString m_folder;
    std::shared_ptr<AppSettings> m_settings;
    std::shared_ptr<Index> m_index; // shared with reads still running
};
