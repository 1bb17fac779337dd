#pragma once

#include "chat/ChatPanelView.h"
#include "model/PetMood.h"
#include "platform/Cancellation.h"
#include "providers/FirstRun.h"

#include <QCoroTask>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class AlertPresenter;
class AssistantEngine;
class ChatPresentation;
class Clock;
struct AssistantReply;

// The chat beside the pet: one assistant turn at a time, a thinking line until the reply's
// first text, the reply typed out as it arrives, a stop button while it is on its way, the
// pet's mood reported through `moodChanged`, and the memory dialog.
// Lives for the whole run; its window (the view) is shown and hidden, never destroyed.
class ChatPanelController : public QObject {
    Q_OBJECT
public:
    // `clock` times the thinking line, the typing and the mood after a reply (null: the
    // system clock); `alerts` asks the memory questions (null: the shared presenter).
    explicit ChatPanelController(AssistantEngine &engine, Clock *clock = nullptr, AlertPresenter *alerts = nullptr,
                                 QObject *parent = nullptr);
    ~ChatPanelController() override;

    ChatPanelView *view() const { return m_view.get(); }
    SpeechPanel *window() const { return m_view.get(); }
    bool isVisible() const;
    bool isTurnRunning() const { return m_turnRunning; }
    // Whether `stop` would end a turn: its request is still on its way.
    bool canStop() const;
    QCoro::Task<> showMemory();
    // How this launch chose its brain; the first connection's status line says so. Told
    // before the model service lets that connection through.
    void setFirstRun(FirstRun::Outcome outcome) { m_firstRun = outcome; }

public Q_SLOTS:
    // Shows the window above the pet (below it when there is no room), or hides it.
    void toggle(const QRect &petFrame);
    // Hides the window and nothing else (the pet is being dragged).
    void hide();
    void closeBubble();
    void send();
    // Ends the running request at once; what was typed stays, marked as stopped.
    void stop();
    void setStatus(const QString &text);
    void showToolActivity(const QString &text);

Q_SIGNALS:
    void moodChanged(PetMood mood);
    void settingsRequested();

private:
    void setInputEnabled(bool enabled);
    QCoro::Task<> connectToModel();
    struct Turn;
    QCoro::Task<> runTurn(QString text, std::shared_ptr<Turn> turn);
    static QCoro::Task<> collectReply(AssistantEngine &engine, QString text, std::shared_ptr<Turn> turn);
    void receiveText(const QString &text);
    void withdrawText();
    void beginTyping(Turn &turn);
    void retarget(Turn &turn, const QString &target);
    void typeNext(Turn &turn);
    void removeTyped(Turn &turn);
    void finishReply(const AssistantReply &reply);

    void startThinking();
    void appendThinkingLine();
    void advanceThinking();
    void stopThinking();
    QCoro::Task<> runThinkingTimer(CancellationToken cancel);

    void startPostReplyMood();
    void cancelPostReplyMood();
    QCoro::Task<> runPostReplyMood(CancellationToken cancel, int generation);

    AssistantEngine &m_engine;
    Clock *m_clock;
    AlertPresenter *m_alerts;
    CancellationToken m_lifetime; // cancelled when the controller goes

    std::unique_ptr<ChatPanelView> m_view;
    ChatPresentation *m_presentation; // the view's

    struct Range {
        int location = 0;
        int length = 0;
    };
    std::optional<Range> m_thinkingRange;
    std::optional<CancellationToken> m_thinkingTimer;
    int m_thinkingFrame = 0;
    std::optional<QString> m_toolActivity;
    std::optional<CancellationToken> m_postReplyMoodTask;
    int m_postReplyMoodGeneration = 0;
    bool m_turnRunning = false;
    std::shared_ptr<Turn> m_turn; // while a turn runs
    FirstRun::Outcome m_firstRun = FirstRun::Outcome::notFirstRun;
};
