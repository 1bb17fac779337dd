#pragma once

#include "model/PetMood.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class AssistantEngine;
class ChatPresentation;
class CircularSendButton;
class Clock;
class ComposerView;
class PasteFriendlyTextField;
class QLabel;
class QPushButton;
class QTextBrowser;
class SpeechBubbleView;
class SpeechPanel;
struct AssistantReply;

// The chat window beside the pet: one assistant turn at a time, a thinking line while it
// runs, the reply typed out, the pet's mood reported through `onMoodChange`, and the memory
// dialog. Lives for the whole run; the window is shown and hidden, never destroyed.
class ChatPanelController : public QObject {
    Q_OBJECT
public:
    // `clock` times the thinking line, the typing and the mood after a reply (null: the
    // system clock); `alerts` asks the memory questions (null: the shared presenter).
    explicit ChatPanelController(AssistantEngine &engine, Clock *clock = nullptr, AlertPresenter *alerts = nullptr,
                                 QObject *parent = nullptr);
    ~ChatPanelController() override;

    // Shows the window above the pet (below it when there is no room), or hides it.
    void toggle(const QRect &petFrame);
    void send();
    void closeBubble();
    // Hides the window and nothing else (the pet is being dragged).
    void hide();
    QCoro::Task<> showMemory();
    void showSettings();
    void showToolActivity(const QString &text);
    void setStatus(const QString &text);
    bool isVisible() const;
    bool isTurnRunning() const { return m_turnRunning; }

    SpeechPanel *window() const { return m_window.get(); }
    QTextBrowser *transcript() const { return m_transcript; }
    PasteFriendlyTextField *input() const { return m_input; }
    CircularSendButton *sendButton() const { return m_sendButton; }
    QLabel *status() const { return m_status; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *memoryButton() const { return m_memoryButton; }
    QPushButton *settingsButton() const { return m_settingsButton; }
    QPushButton *jumpToBottomButton() const { return m_jumpToBottomButton; }
    ComposerView *composer() const { return m_composer; }
    ChatPresentation *presentation() const { return m_presentation; }

    // Re-applies the light or dark colours to every part of the window.
    void refreshAppearance();

Q_SIGNALS:
    void moodChanged(PetMood mood);
    void settingsRequested();

private:
    void buildWindow();
    void layoutWindow();
    void report(PetMood mood);
    QCoro::Task<> connectToModel();
    QCoro::Task<> runTurn(QString text);
    QCoro::Task<bool> typeReply(QString text); // false when cut short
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

    std::unique_ptr<SpeechPanel> m_window;
    SpeechBubbleView *m_bubbleView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTextBrowser *m_transcript = nullptr;
    QPushButton *m_jumpToBottomButton = nullptr;
    ComposerView *m_composer = nullptr;
    PasteFriendlyTextField *m_input = nullptr;
    CircularSendButton *m_sendButton = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_memoryButton = nullptr;
    QPushButton *m_settingsButton = nullptr;
    ChatPresentation *m_presentation = nullptr;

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
};
