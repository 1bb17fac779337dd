#include "platform/Alerts.h"

namespace {
std::shared_ptr<AlertPresenter> &sharedSlot() {
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}
} // namespace

AlertPresenter &AlertPresenter::shared() {
    auto &slot = sharedSlot();
    // Without a UI (core-only programs) nothing is shown and the default button is taken.
    if (!slot) slot = std::make_shared<ScriptedAlertPresenter>();
    return *slot;
}

void AlertPresenter::setShared(std::shared_ptr<AlertPresenter> presenter) { sharedSlot() = std::move(presenter); }

QCoro::Task<int> ScriptedAlertPresenter::present(AlertRequest request) {
    m_requests.append(request);
    if (m_answers.size() > 1) co_return m_answers.takeFirst();
    if (m_answers.size() == 1) co_return m_answers.first();
    co_return firstButton;
}
