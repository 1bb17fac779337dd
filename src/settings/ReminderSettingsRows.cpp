/*
 * Lays out the Reminders switch, the Remind me menu and the notification switch, and maps them to
 * and from AppSettings. Each menu item carries its minutes as item data, or an invalid QVariant
 * for Never. save maps the current index back through remindMeChoices. updateEnabled greys out
 * every row unless the calendar is on, and greys out the two sub-rows unless Reminders is checked
 * as well.
 */
#include "settings/ReminderSettingsRows.h"

#include "config/AppSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ReminderSettingsRows::ReminderSettingsRows(QWidget *parent)
    : QWidget(parent), m_enabled(new QCheckBox(tr("Reminders"), this)), m_remindMe(new QComboBox(this)),
      m_notifications(new QCheckBox(tr("Show desktop notifications"), this)) {
    m_enabled->setObjectName(QStringLiteral("remindersEnabled"));
    m_enabled->setToolTip(tr("Dodav reminds you of your calendar's events"));
    m_remindMe->setObjectName(QStringLiteral("remindMe"));
    m_notifications->setObjectName(QStringLiteral("showDesktopNotifications"));
    for (const std::optional<int> &choice : remindMeChoices()) {
        // For example 15 gives "15 minutes before", 0 gives "At the start" and nullopt gives
        // "Never".
        const QString label = !choice       ? tr("Never")
                              : *choice == 0 ? tr("At the start")
                                             : tr("%1 minutes before").arg(*choice);
        m_remindMe->addItem(label, choice ? QVariant(*choice) : QVariant());
    }
    auto *remindMeLabel = new QLabel(tr("Remind me"), this);
    remindMeLabel->setBuddy(m_remindMe);
    m_remindMe->setToolTip(tr("When to remind of events that have no alarm of their own"));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_enabled);
    row->addWidget(remindMeLabel);
    row->addWidget(m_remindMe);
    row->addStretch(1);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addLayout(row);
    rows->addWidget(m_notifications);
    connect(m_enabled, &QCheckBox::toggled, this, &ReminderSettingsRows::updateEnabled);
    // Runs once at construction, so all rows start disabled: m_calendarOn is false until load or
    // setCalendarOn changes it.
    updateEnabled();
}

QList<std::optional<int>> ReminderSettingsRows::remindMeChoices() { return {0, 5, 10, 15, 30, std::nullopt}; }

void ReminderSettingsRows::load(const AppSettings &settings) {
    m_calendarOn = settings.integrations().calendarEnabled;
    m_enabled->setChecked(settings.remindersEnabled());
    const qsizetype chosen = remindMeChoices().indexOf(settings.remindMe());
    // A stored value that is not in the list, such as 20, falls back to the first item, 0 minutes.
    m_remindMe->setCurrentIndex(chosen >= 0 ? int(chosen) : 0);
    m_notifications->setChecked(settings.showDesktopNotifications());
    updateEnabled();
}

void ReminderSettingsRows::save(AppSettings &settings) const {
    if (settings.remindersEnabled() != m_enabled->isChecked()) settings.setRemindersEnabled(m_enabled->isChecked());
    // An index outside the list, such as -1 on an empty menu, gives 0 minutes rather than Never.
    const std::optional<int> remindMe = remindMeChoices().value(m_remindMe->currentIndex(), 0);
    if (settings.remindMe() != remindMe) settings.setRemindMe(remindMe);
    if (settings.showDesktopNotifications() != m_notifications->isChecked())
        settings.setShowDesktopNotifications(m_notifications->isChecked());
}

void ReminderSettingsRows::setCalendarOn(bool on) {
    m_calendarOn = on;
    updateEnabled();
}

void ReminderSettingsRows::updateEnabled() {
    m_enabled->setEnabled(m_calendarOn);
    // Unchecking Reminders greys out the sub-rows but keeps their values, and save still writes
    // them.
    m_remindMe->setEnabled(m_calendarOn && m_enabled->isChecked());
    m_notifications->setEnabled(m_calendarOn && m_enabled->isChecked());
}
