/*
 * Keeps the process-wide presenter in a service slot, and provides a scripted presenter that
 * records each request and answers from a queue.
 */
#include "platform/Alerts.h"
#include "platform/ServiceSlot.h"

#include <algorithm>

using AlertPresenterSlot = ServiceSlot<AlertPresenter, ScriptedAlertPresenter>;

AlertPresenter &AlertPresenter::shared() {
    // Without a UI (core-only programs) nothing is shown and the default button is taken.
    return *AlertPresenterSlot::get();
}

void AlertPresenter::setShared(std::shared_ptr<AlertPresenter> presenter) {
    AlertPresenterSlot::set(std::move(presenter));
}

int AlertPresenter::cancelReply(const AlertRequest &request) {
    const int index = request.cancelButton;
    // An empty button list still counts as one button: cancelButton 0 with no buttons gives 1000,
    // while -1 or an index past the end gives dismissed.
    return index >= 0 && index < std::max<qsizetype>(request.buttons.size(), 1) ? firstButton + index : dismissed;
}

QCoro::Task<int> ScriptedAlertPresenter::present(AlertRequest request) {
    m_requests.append(request);
    int answer = firstButton;
    if (m_answers.size() > 1)
        answer = m_answers.takeFirst();
    else if (m_answers.size() == 1)
        answer = m_answers.first();
    co_return answer == dismiss ? cancelReply(request) : answer;
}
