/*
 * Shows a two-button alert through the shared AlertPresenter and maps the reply: true for Allow,
 * false for Don't Allow, and no value for any other reply.
 */
#include "integrations/Consent.h"

#include "platform/Alerts.h"

#include <QCoreApplication>

QCoro::Task<std::optional<bool>> askConsent(QString title, QString information) {
    AlertRequest request;
    request.title = std::move(title);
    request.information = std::move(information);
    request.buttons = {QCoreApplication::translate("Consent", "Allow"),
                       QCoreApplication::translate("Consent", "Don't Allow")};
    request.style = AlertRequest::Style::informational;
    // Both buttons decide; dismissing decides nothing, so the question is asked again next time.
    request.cancelButton = AlertRequest::noButton;
    const int reply = co_await AlertPresenter::shared().present(request);
    // Replies count from firstButton in listed order, so Allow is firstButton and Don't Allow the
    // one after it.
    if (reply == AlertPresenter::firstButton) co_return true;
    if (reply == AlertPresenter::firstButton + 1) co_return false;
    co_return std::nullopt;
}
