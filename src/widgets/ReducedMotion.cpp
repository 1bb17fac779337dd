#include "widgets/ReducedMotion.h"

#include <QProcess>
#include <QStandardPaths>

ReducedMotion::ReducedMotion(QObject *parent) : QObject(parent) {}

void ReducedMotion::setChosen(bool reduced) { update(reduced, m_desktop); }

void ReducedMotion::setDesktopReduces(bool reduced) { update(m_chosen, reduced); }

void ReducedMotion::update(bool chosen, bool desktop) {
    const bool before = isReduced();
    m_chosen = chosen;
    m_desktop = desktop;
    if (isReduced() != before) Q_EMIT changed(isReduced());
}

bool ReducedMotion::gsettingsSaysReduced(const QByteArray &output) { return output.trimmed() == "false"; }

void ReducedMotion::askDesktop() {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) return;
    auto *process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            setDesktopReduces(gsettingsSaysReduced(process->readAllStandardOutput()));
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"),
                               QStringLiteral("enable-animations")});
}
