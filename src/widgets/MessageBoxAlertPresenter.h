#pragma once

#include "platform/Alerts.h"

#include <QPointer>
#include <QWidget>

// Shows each question as a QMessageBox opened without a nested event loop (window-modal over
// the active window, else application-modal) and resumes the asking task when it is answered.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    // `parent`: the window to attach to; none means whatever window is active at the time.
    explicit MessageBoxAlertPresenter(QWidget *parent = nullptr);
    QCoro::Task<int> present(AlertRequest request) override;

private:
    QPointer<QWidget> m_parent;
};
