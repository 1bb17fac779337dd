#pragma once

#include <QDBusMessage>
#include <QObject>

class QDBusConnection;

// Whether animations should stand still: the user's own choice in Settings, or the desktop's
// (GNOME's "enable-animations" off: read at launch through gsettings when it is there, then
// followed through the desktop portal's settings while the app runs).
class ReducedMotion : public QObject {
    Q_OBJECT
public:
    explicit ReducedMotion(QObject *parent = nullptr);

    bool isReduced() const { return m_chosen || m_desktop; }
    void setChosen(bool reduced);
    void setDesktopReduces(bool reduced);
    // Asks GNOME without waiting; the answer arrives as `changed` when it differs.
    void askDesktop();
    // Follows GNOME's setting as it changes: the settings portal's SettingChanged signal on `bus`
    // (org.freedesktop.portal.Settings), no polling. Tells whether the bus took the subscription.
    bool followDesktop(const QDBusConnection &bus);

    // gsettings' answer for enable-animations ("false\n") as reduced motion.
    static bool gsettingsSaysReduced(const QByteArray &output);

Q_SIGNALS:
    void changed(bool reduced);

private Q_SLOTS:
    // SettingChanged(namespace, key, value).
    void portalSettingChanged(const QDBusMessage &signal);

private:
    void update(bool chosen, bool desktop);

    bool m_chosen = false;
    bool m_desktop = false;
};
