#pragma once

#include "chat/ChatPanelView.h"
#include "chat/ChatTurn.h"
#include "model/PetMood.h"
#include "providers/FirstRun.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class AlertPresenter;
class AssistantEngine;
class ChatConnection;
class ChatOwnLines;
class ChatMoodPolicy;
class ChatPresentation;
class Clock;
class MemoryDialog;
class MemoryStore;
class ModelService;
class ReplyTyper;
class ThinkingLine;

// The chat beside the pet: its window, one turn at a time (ChatTurn) with the thinking line
// until the reply's first text, the reply typed out (ReplyTyper), a stop button while it is on
// its way, the pet's mood (ChatMoodPolicy, reported through `moodChanged`) and the memory dialog.
// Lives for the whole run; its window (the view) is shown and hidden, never destroyed.
class ChatPanelController : public QObject {
    Q_OBJECT
public:
    // `models` is asked for the model at launch and `memory` shown by the memory dialog;
    // `clock` times the thinking line, the typing and the mood after a reply (null: the
    // system clock); `alerts` asks the memory questions (null: the shared presenter).
    ChatPanelController(AssistantEngine &engine, std::shared_ptr<ModelService> models,
                        std::shared_ptr<MemoryStore> memory, Clock *clock = nullptr, AlertPresenter *alerts = nullptr,
                        QObject *parent = nullptr);
    ~ChatPanelController() override;

    ChatPanelView *view() const { return m_view.get(); }
    SpeechPanel *window() const { return m_view.get(); }
    bool isVisible() const;
    bool isTurnRunning() const { return m_turn != nullptr; }
    // Whether `stop` would end a turn: its request is still on its way.
    bool canStop() const { return m_turn && m_turn->isRunning(); }
    QCoro::Task<> showMemory();
    // Reduced motion: a reply appears whole once complete, neither typed out nor streamed.
    void setReducedMotion(bool reduced) { m_reducedMotion = reduced; }
    bool reducedMotion() const { return m_reducedMotion; }
    // How this launch chose its brain; the first connection's status line says so. Told
    // before the model service lets that connection through.
    void setFirstRun(FirstRun::Outcome outcome);
    // The status line as `render` writes it now, and again whenever the language changes.
    void showStatus(std::function<QString()> render);
    const std::function<QString()> &statusRender() const { return m_status; }
    // The cat's own line at the transcript's end, written again in place when the language changes.
    void appendOwnLine(std::function<QString()> render);

public Q_SLOTS:
    // Shows the window above the pet (below it when there is no room), or hides it.
    void toggle(const QRect &petFrame);
    // Hides the window and nothing else (the pet is being dragged).
    void hide();
    void closeBubble();
    void send();
    // Sends the last message again (an error's "Try Again"); nothing happens while a turn runs.
    void retry();
    // Sends `text` as if typed and sent; nothing happens while a turn runs.
    void say(const QString &text);
    // Ends the running request at once; what was typed stays, marked as stopped.
    void stop();
    // A text raised in English (a failure of the network or the music player…), shown in the
    // interface's language; a text already translated shows as it is.
    void setStatus(const QString &text);

Q_SIGNALS:
    void moodChanged(PetMood mood);
    void settingsRequested();
    // "Show Memories…" in the memory sheet: the memory window.
    void memoriesRequested();
    // Dodav's line for a message is complete in the transcript: the reply typed whole, or the
    // error or the stop mark in its place. `text` is that line's text after "Dodav: ".
    void replyShown(const QString &text);
    // The user asked to add a gateway key (the chat's offer when no brain answers).
    void gatewayKeyRequested();
    // True when a reply finished while the chat was closed; false once the chat opens.
    void unreadReplyChanged(bool unread);
    // A message went out; `turn` reports its reply until it finishes, then goes.
    void turnStarted(ChatTurn *turn);

private:
    void setTurnRunning(bool running);
    void setUnread(bool unread);
    void connectionChecked(const QString &status, bool connected, bool unreachable);
    void turnFinished(const ChatTurn::Outcome &outcome);
    // `told` is what a screen reader hears of it.
    void endTurn(const QString &shown, const QString &told);
    void retranslate();

    AssistantEngine &m_engine;
    Clock *m_clock;

    std::unique_ptr<ChatPanelView> m_view;
    ChatPresentation *m_presentation; // the view's
    std::unique_ptr<ThinkingLine> m_thinking;
    std::unique_ptr<ChatMoodPolicy> m_mood;
    std::unique_ptr<MemoryDialog> m_memoryDialog;
    std::unique_ptr<ChatConnection> m_connection;
    std::unique_ptr<ChatOwnLines> m_ownLines;
    std::function<QString()> m_status;
    // The language changed while a reply was on its way: the transcript's own lines follow it after.
    bool m_ownLinesStale = false;

    // While a turn runs, until its reply is typed whole.
    QPointer<ChatTurn> m_turn;
    QPointer<ReplyTyper> m_typer;
    QString m_modelLabel;
    QString m_lastMessage;
    bool m_unread = false;
    bool m_reducedMotion = false;
};
