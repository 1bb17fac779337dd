#pragma once

#include <QWidget>
#include <optional>

class AppSettings;
class QCheckBox;
class QComboBox;

// The settings window's reminder rows: Reminders on or off, "Remind me" for events without
// alarms of their own, and whether desktop notifications are shown. They follow the Calendar
// switch: without the calendar there is nothing to remind of.
class ReminderSettingsRows : public QWidget {
    Q_OBJECT
public:
    explicit ReminderSettingsRows(QWidget *parent = nullptr);

    // The "Remind me" choices in menu order (minutes before the start; absent: never).
    static QList<std::optional<int>> remindMeChoices();

    void load(const AppSettings &settings);
    void save(AppSettings &settings) const;

    QCheckBox *enabled() const { return m_enabled; }
    QComboBox *remindMe() const { return m_remindMe; }
    QCheckBox *notifications() const { return m_notifications; }

public Q_SLOTS:
    void setCalendarOn(bool on);

private:
    void updateEnabled();

    QCheckBox *m_enabled;
    QComboBox *m_remindMe;
    QCheckBox *m_notifications;
    bool m_calendarOn = false;
};
