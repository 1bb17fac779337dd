/*
 * Combines two flags, the user's own choice and the desktop's, into one reduced-motion answer, and
 * emits changed only when their OR flips. The desktop flag has two sources. askDesktop runs
 * gsettings once in the background and parses what it prints. followDesktop subscribes to the
 * settings portal's SettingChanged signal, whose slot filters for the animations key and unwraps
 * its value. Both sources end in setDesktopReduces, and every setter goes through update, so the
 * change test lives in one place.
 */
#include "widgets/ReducedMotion.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

ReducedMotion::ReducedMotion(QObject *parent) : QObject(parent) {}

// Each setter replaces its own half and passes the other half through unchanged.
void ReducedMotion::setChosen(bool reduced) { update(reduced, m_desktop); }

void ReducedMotion::setDesktopReduces(bool reduced) { update(m_chosen, reduced); }

// The combined value is compared before and after. With the user's choice on, the desktop turning
// reduction on or off leaves isReduced true and emits nothing.
void ReducedMotion::update(bool chosen, bool desktop) {
    const bool before = isReduced();
    m_chosen = chosen;
    m_desktop = desktop;
    if (isReduced() != before) Q_EMIT changed(isReduced());
}

// gsettings prints the boolean followed by a newline. Only false counts as reduced; any other
// output, including empty, counts as animations on.
bool ReducedMotion::gsettingsSaysReduced(const QByteArray &output) { return output.trimmed() == "false"; }

void ReducedMotion::askDesktop() {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) return;
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        // Output is read only after a normal exit with code 0. A failed or crashed run leaves the
        // desktop flag as it was.
        if (status == QProcess::NormalExit && code == 0)
            setDesktopReduces(gsettingsSaysReduced(process->readAllStandardOutput()));
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                               QStringLiteral("enable-animations")});
}

bool ReducedMotion::followDesktop(const QDBusConnection &bus) {
    // QDBusConnection::connect is not const, so it is called on a copy.
    QDBusConnection connection = bus;
    return connection.connect(QStringLiteral("org.freedesktop.portal.Desktop"),
                              QStringLiteral("/org/freedesktop/portal/desktop"),
                              QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
                              SLOT(portalSettingChanged(QDBusMessage)));
}

void ReducedMotion::portalSettingChanged(const QDBusMessage &signal) {
    const QVariantList arguments = signal.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != QLatin1String("org.gnome.desktop.interface") ||
        arguments[1].toString() != QLatin1String("enable-animations"))
        return;
    QVariant enabled = arguments[2];
    // The value comes as a variant; some portals wrap it once more.
    for (int unwrap = 0; unwrap < 2 && enabled.userType() == qMetaTypeId<QDBusVariant>(); ++unwrap)
        enabled = enabled.value<QDBusVariant>().variant();
    if (enabled.userType() != QMetaType::Bool) return;
    // The flag is inverted because animations enabled means motion is not reduced. A value that is
    // not a bool was already ignored above.
    setDesktopReduces(!enabled.toBool());
}
