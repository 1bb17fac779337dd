#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class AlertPresenter;
struct AlertRequest;
class UpdateChecker;

// Tells the user what the update checker found, one alert at a time, and opens the download
// page when asked. The checker decides; this only speaks.
class UpdateNotices : public QObject {
    Q_OBJECT
public:
    using URLOpener = std::function<bool(const QUrl &)>;

    // Null `alerts` means AlertPresenter::shared(); an empty `openURL` means QDesktopServices.
    explicit UpdateNotices(UpdateChecker &checker, AlertPresenter *alerts = nullptr, URLOpener openURL = {});
    ~UpdateNotices() override;

    // While an alert is open, another result is dropped rather than stacked on top of it.
    bool isShowing() const { return m_showing; }

private:
    void showAvailable(const QString &version, const QString &releaseNotes, const QUrl &downloadURL);
    void showMessage(const QString &title, const QString &information);
    // Presents `alert` unless one is open; opens `url` when the first button is chosen.
    void present(AlertRequest alert, const QUrl &url = {});

    UpdateChecker &m_checker;
    AlertPresenter *m_alerts;
    URLOpener m_openURL;
    bool m_showing = false;
};
