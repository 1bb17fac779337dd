#include "platform/Alerts.h"
#include "platform/ServiceSlot.h"

using AlertPresenterSlot = ServiceSlot<AlertPresenter, ScriptedAlertPresenter>;

AlertPresenter &AlertPresenter::shared() {
    // Without a UI (core-only programs) nothing is shown and the default button is taken.
    return *AlertPresenterSlot::get();
}

void AlertPresenter::setShared(std::shared_ptr<AlertPresenter> presenter) {
    AlertPresenterSlot::set(std::move(presenter));
}

QCoro::Task<int> ScriptedAlertPresenter::present(AlertRequest request) {
    m_requests.append(request);
    if (m_answers.size() > 1) co_return m_answers.takeFirst();
    if (m_answers.size() == 1) co_return m_answers.first();
    co_return firstButton;
}
