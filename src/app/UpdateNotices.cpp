/*
 * Turns each UpdateChecker signal into one alert through present(), which lets only one alert open
 * at a time and clears m_showing when it closes. The available-update alert has a download button
 * whose URL goes to m_openURL. The other results show a single OK button with no URL, so no choice
 * opens anything.
 */
#include "app/UpdateNotices.h"

#include "platform/Alerts.h"
#include "platform/Wording.h"
#include "providers/ServerWords.h"
#include "updates/UpdateChecker.h"

#include <QCoroTask>
#include <QDesktopServices>
#include <QPointer>

UpdateNotices::UpdateNotices(UpdateChecker &checker, AlertPresenter *alerts, URLOpener openURL)
    : m_checker(checker), m_alerts(alerts), m_openURL(std::move(openURL)) {
    // Without an injected opener, URLs go to the desktop's default handler.
    if (!m_openURL) m_openURL = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    connect(&checker, &UpdateChecker::updateAvailable, this, &UpdateNotices::showAvailable);
    connect(&checker, &UpdateChecker::upToDate, this, [this](const QString &version, qint64 build) {
        showMessage(tr("Dodav is up to date"), tr("You’re running version %1 (build %2). Tiny triumphant purr.")
                                                    .arg(version, QString::number(build)));
    });
    connect(&checker, &UpdateChecker::updateNeedsNewerSystem, this,
            [this] { showMessage(tr("This update needs a newer version of macOS."), QString()); });
    connect(&checker, &UpdateChecker::checkFailed, this, [this](const QString &message) {
        showMessage(tr("Dodav couldn’t check for updates"),
                    tr("%1\n\nYou can try again later.").arg(ServerWords::shown(message)));
    });
    connect(&checker, &UpdateChecker::noFeedConfigured, this, [this] {
        showMessage(tr("Updates are not set up in this build"),
                    tr("This copy of Deziv era Vad was built without an update feed, so it cannot check for new "
                       "versions. Your package manager or the place you downloaded it from has updates."));
    });
}

UpdateNotices::~UpdateNotices() = default;

void UpdateNotices::showAvailable(const QString &version, const QString &releaseNotes, const QUrl &downloadURL) {
    AlertRequest alert;
    alert.title = tr("Dodav %1 is available").arg(version);
    // Wording::pick chooses one of two wordings; both are filled with the running version.
    alert.information = Wording::pick(tr("You’re running %1. Download the new notarized DMG, then drag Dodav into "
                                         "Applications to replace this version."),
                                      tr("You’re running %1. Get the new version from the download page and install "
                                         "it in place of this one."))
                            .arg(m_checker.currentVersion());
    // Release notes, when present, follow after a blank line.
    if (!releaseNotes.isEmpty()) alert.information += QStringLiteral("\n\n") + releaseNotes;
    alert.buttons = {Wording::pick(tr("Download Update"), tr("Open Download Page")), tr("Not Now")};
    // Not Now (index 1) is what cancelling the alert picks.
    alert.cancelButton = 1;
    present(std::move(alert), downloadURL);
}

void UpdateNotices::showMessage(const QString &title, const QString &information) {
    AlertRequest alert;
    alert.title = title;
    alert.information = information;
    alert.buttons = {tr("OK")};
    // With no URL, even the first button opens nothing.
    alert.cancelButton = 0;
    present(std::move(alert));
}

void UpdateNotices::present(AlertRequest alert, const QUrl &url) {
    // A result arriving while an alert is open is dropped, not queued.
    if (m_showing) return;
    m_showing = true;
    // Runs on by itself while the alert is open; the notices may go away meanwhile.
    [](QPointer<UpdateNotices> self, AlertPresenter *alerts, AlertRequest request, QUrl url) -> QCoro::Task<> {
        AlertPresenter &presenter = alerts ? *alerts : AlertPresenter::shared();
        const int choice = co_await presenter.present(std::move(request));
        // If the notices were destroyed while the alert was open, neither the flag nor the opener
        // is touched.
        if (!self) co_return;
        self->m_showing = false;
        if (choice == AlertPresenter::firstButton && !url.isEmpty()) self->m_openURL(url);
    }(this, m_alerts, std::move(alert), url);
}
