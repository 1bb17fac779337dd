/*
 * Records which reminder keys were shown, with their due times, and which reminders are snoozed,
 * and stores both in one JSON object: "shown" maps keys to epoch milliseconds and "snoozed" holds
 * encoded reminders. The constructor loads the file once. markShown, snooze and snoozed work in
 * memory, and save prunes old entries and writes the whole state through QSaveFile. With an empty
 * path nothing is read or written.
 */
#include "reminders/ReminderState.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// A larger file is not read, and the state starts empty.
constexpr qint64 maximumFileBytes = 1024 * 1024;

// Times go out as epoch milliseconds, so their zones are not kept; decode reads them back in UTC.
QJsonObject encode(const Reminder &r) {
    QJsonObject o{{QStringLiteral("key"), r.key},
                  {QStringLiteral("due"), r.due.toMSecsSinceEpoch()},
                  {QStringLiteral("title"), r.title},
                  {QStringLiteral("start"), r.start.toMSecsSinceEpoch()},
                  {QStringLiteral("end"), r.end.toMSecsSinceEpoch()},
                  {QStringLiteral("allDay"), r.allDay}};
    if (r.location) o.insert(QStringLiteral("location"), *r.location);
    return o;
}

// JSON numbers are doubles; epoch milliseconds fit in one exactly.
QDateTime msecs(const QJsonValue &v) { return QDateTime::fromMSecsSinceEpoch(qint64(v.toDouble()), QTimeZone::utc()); }

std::optional<Reminder> decode(const QJsonObject &o) {
    Reminder r;
    r.key = o.value(QStringLiteral("key")).toString();
    r.due = msecs(o.value(QStringLiteral("due")));
    r.title = o.value(QStringLiteral("title")).toString();
    r.start = msecs(o.value(QStringLiteral("start")));
    r.end = msecs(o.value(QStringLiteral("end")));
    r.allDay = o.value(QStringLiteral("allDay")).toBool();
    if (o.contains(QStringLiteral("location"))) r.location = o.value(QStringLiteral("location")).toString();
    // A key and a numeric due are required; other fields fall back to defaults.
    if (r.key.isEmpty() || !o.value(QStringLiteral("due")).isDouble()) return std::nullopt;
    return r;
}

} // namespace

ReminderState::ReminderState(QString path) : m_path(std::move(path)) { load(); }

QString ReminderState::standardPath() {
    return Files::applicationSupportDirectory() + QStringLiteral("/MizzPet/reminders.json");
}

void ReminderState::markShown(const Reminder &reminder) {
    // Showing a reminder ends its snooze.
    m_snoozed.remove(reminder.key);
    m_shown.insert(reminder.key, reminder.due);
}

void ReminderState::snooze(const Reminder &reminder, const QDateTime &until) {
    Reminder again = reminder;
    again.due = until;
    // Recorded under the snoozed time, so the schedule's copy is not shown again and save keeps it
    // while snoozed.
    m_shown.insert(reminder.key, until);
    m_snoozed.insert(reminder.key, again);
}

QList<Reminder> ReminderState::snoozed() const {
    QList<Reminder> out = m_snoozed.values();
    // QHash order is unspecified, so the list is sorted by due time.
    std::sort(out.begin(), out.end(), [](const Reminder &a, const Reminder &b) { return a.due < b.due; });
    return out;
}

void ReminderState::load() {
    if (m_path.isEmpty()) return;
    QFile file(m_path);
    // A missing or unreadable file leaves the state empty, and so does text that is not a JSON
    // object, whose object() is empty.
    if (file.size() > maximumFileBytes || !file.open(QIODevice::ReadOnly)) return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject shown = root.value(QStringLiteral("shown")).toObject();
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (it.value().isDouble()) m_shown.insert(it.key(), msecs(it.value()));
    for (const QJsonValue &v : root.value(QStringLiteral("snoozed")).toArray())
        if (const auto r = decode(v.toObject())) m_snoozed.insert(r->key, *r);
}

bool ReminderState::save(const QDateTime &before) {
    // Example: `before` at 08:00 forgets a key shown for 07:00 unless it is snoozed.
    erase_if(m_shown, [&](auto it) { return it.value() < before && !m_snoozed.contains(it.key()); });
    // In memory only, the pruning still happens.
    if (m_path.isEmpty()) return true;
    QJsonObject shown;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) shown.insert(it.key(), it.value().toMSecsSinceEpoch());
    QJsonArray snoozed;
    for (const Reminder &r : this->snoozed()) snoozed.append(encode(r));
    // The folder is made first, since QSaveFile does not create it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("shown"), shown}, {QStringLiteral("snoozed"), snoozed}})
                   .toJson(QJsonDocument::Compact));
    // commit replaces the file only when every write succeeded; otherwise the old file stays.
    return file.commit();
}
