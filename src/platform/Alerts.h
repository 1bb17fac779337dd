#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

// New texts for an alert that is already shown, when what it tells changes meanwhile (a count).
class AlertTexts : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed(const QString &title, const QString &information);
};

// Modal questions (alerts, consent prompts, confirmations) go through this one seam, so the
// UI shows them without a nested event loop and tests answer them in advance.
struct AlertRequest {
    enum class Style { informational, warning, critical };
    QString title;       // the bold message text
    QString information; // the smaller informative text
    QStringList buttons; // in order; the first is the default
    Style style = Style::informational;
    // The button whose answer a dismissal gives (Escape, closing the alert, its window going
    // away): the one that changes nothing. `noButton` when no button is that safe; a dismissal
    // then answers `AlertPresenter::dismissed`.
    static constexpr int noButton = -1;
    int cancelButton = noButton;
    QPointer<AlertTexts> updates; // null: the texts stay as they are
};

class AlertPresenter {
public:
    static constexpr int firstButton = 1000; // a reply is 1000 + the button's index
    static constexpr int dismissed = 0;      // dismissed with no cancel button declared

    // What dismissing `request` answers.
    static int cancelReply(const AlertRequest &request);

    virtual ~AlertPresenter() = default;
    virtual QCoro::Task<int> present(AlertRequest request) = 0;

    static AlertPresenter &shared();
    static void setShared(std::shared_ptr<AlertPresenter> presenter);
};

// Answers from a queue set up in advance (then the last answer again, or the first button),
// recording every request. For tests and headless runs.
class ScriptedAlertPresenter : public AlertPresenter {
public:
    static constexpr int dismiss = -1; // an answer that dismisses the alert instead of clicking

    QCoro::Task<int> present(AlertRequest request) override;
    void answer(int response) { m_answers.append(response); }
    const QList<AlertRequest> &requests() const { return m_requests; }

private:
    QList<int> m_answers;
    QList<AlertRequest> m_requests;
};
