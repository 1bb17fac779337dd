/*
 * Links the chat window's keys, buttons and links to turns. send appends the message, creates a
 * ChatTurn and a ReplyTyper tracked by QPointer, and wires their signals to the typer, the
 * thinking line, the mood policy and turnFinished. Each turn ends in endTurn, which schedules both
 * for deletion, resets the send button, marks the chat unread when it is hidden and emits
 * replyShown. Status lines and the cat's own transcript lines are kept as render functions, so
 * retranslate can run them again; own lines wait until the running turn is over. A turn counts as
 * running exactly while m_turn is non-null.
 */
#include "chat/ChatPanelController.h"

#include "assistant/AssistantEngine.h"
#include "chat/BrainSetupPanel.h"
#include "chat/CatWords.h"
#include "chat/ChatConnection.h"
#include "chat/ChatMoodPolicy.h"
#include "chat/ChatOwnLines.h"
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/MemoryDialog.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/ReplyTyper.h"
#include "chat/StatusLabel.h"
#include "chat/ThinkingLine.h"
#include "memory/MemoryStore.h"
#include "platform/Clock.h"
#include "providers/ServerWords.h"
#include "widgets/FloatingWindow.h"
#include "widgets/LiveStatus.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

namespace {
QString connectedStatus(const QString &model) {
    return ChatPanelController::tr("Connected · %1 · %2").arg(model, AssistantEngine::versionLabel());
}
const QUrl retryLink(QStringLiteral("dodav:retry"));
} // namespace

// Members initialise in declaration order, which matches this list. m_clock falls back to the
// system clock before the thinking line and the mood take it. m_presentation is read from the view
// before the thinking line and the own lines bind to it. Forgetting in the memory dialog clears
// the engine's conversation.
ChatPanelController::ChatPanelController(AssistantEngine &engine, std::shared_ptr<ModelService> models,
                                         std::shared_ptr<MemoryStore> memory, Clock *clock, AlertPresenter *alerts,
                                         QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(clock ? clock : &Clock::system()),
      m_view(std::make_unique<ChatPanelView>()), m_presentation(m_view->presentation()),
      m_thinking(std::make_unique<ThinkingLine>(*m_presentation, *m_clock)),
      m_mood(std::make_unique<ChatMoodPolicy>(*m_clock, [this] { return isVisible(); })),
      m_memoryDialog(std::make_unique<MemoryDialog>(
          std::move(memory), [&engine] { engine.conversation().clear(); }, alerts)),
      m_connection(std::make_unique<ChatConnection>(std::move(models))),
      m_ownLines(std::make_unique<ChatOwnLines>(*m_presentation)) {
    // Escape stops a reply on its way before it closes the chat.
    connect(m_view.get(), &SpeechPanel::escapePressed, this, [this] {
        if (canStop())
            stop();
        else
            closeBubble();
    });
    connect(m_view->closeButton(), &QPushButton::clicked, this, &ChatPanelController::closeBubble);
    connect(m_view->input(), &QLineEdit::returnPressed, this, &ChatPanelController::send);
    connect(m_view->sendButton(), &QAbstractButton::clicked, this, [this] {
        if (m_view->sendButton()->isStopMode())
            stop();
        else
            send();
    });
    connect(m_view->memoryButton(), &QPushButton::clicked, this, [this] { showMemory(); });
    connect(m_view->settingsButton(), &QPushButton::clicked, this, &ChatPanelController::settingsRequested);
    connect(m_memoryDialog.get(), &MemoryDialog::showMemoriesRequested, this, &ChatPanelController::memoriesRequested);
    connect(m_mood.get(), &ChatMoodPolicy::moodChanged, this, &ChatPanelController::moodChanged);
    connect(m_view.get(), &ChatPanelView::bubbleClicked, this, [this] {
        // Clicking the bubble hurries the typing of the reply on its way.
        if (m_typer) m_typer->hurry();
    });
    connect(m_view.get(), &ChatPanelView::actionRequested, this, [this](const QUrl &url) {
        // Only the retry link acts; any other action URL is ignored.
        if (url == retryLink) retry();
    });
    BrainSetupPanel *setup = m_view->brainSetup();
    connect(setup, &BrainSetupPanel::gatewayKeyRequested, this, &ChatPanelController::gatewayKeyRequested);
    connect(setup, &BrainSetupPanel::useOllamaRequested, m_connection.get(), &ChatConnection::useLocalOllama);
    connect(m_connection.get(), &ChatConnection::ollamaAbsent, setup, [setup] { setup->showOllamaSteps(false); });
    connect(m_connection.get(), &ChatConnection::checked, this, &ChatPanelController::connectionChecked);
    connect(m_view.get(), &ChatPanelView::retranslated, this, &ChatPanelController::retranslate);
    // The greeting is the transcript's first text, in the transcript's own font (14.5) rather than the messages' 14.
    QTextCharFormat greetingFormat = m_presentation->format(ChatStyledText::Font::base);
    greetingFormat.setFont(m_view->transcript()->font());
    // As an own line, the greeting is written again in place when the language changes.
    m_presentation->write([&] { m_ownLines->append(&ChatPanelLogic::greeting, greetingFormat); });
    // A lambda rather than a string, so retranslate can run tr again.
    showStatus([] { return tr("Connecting to Ollama…"); });
    m_connection->check();
}

// QPointer::data is null once the object is gone, and deleting null does nothing.
ChatPanelController::~ChatPanelController() {
    // The turn and the typing end before the transcript they write to.
    delete m_turn.data();
    delete m_typer.data();
}

bool ChatPanelController::isVisible() const { return m_view->isVisible(); }

void ChatPanelController::setStatus(const QString &text) {
    // ServerWords::shown runs again on each language change, not only now.
    showStatus([text] { return ServerWords::shown(text); });
}

void ChatPanelController::showStatus(std::function<QString()> render) {
    m_status = std::move(render);
    m_view->status()->setText(m_status());
}

void ChatPanelController::appendOwnLine(std::function<QString()> render) {
    m_presentation->write(
        [&] { m_ownLines->append(std::move(render), m_presentation->format(ChatStyledText::Font::base)); });
}

void ChatPanelController::retranslate() {
    // The moved render comes back into m_status and runs again in the new language.
    showStatus(std::move(m_status));
    // A reply on its way keeps its places in the transcript until it is whole.
    m_ownLinesStale = m_turn || m_typer;
    // Rewriting in place now would shift the positions the typer writes to; endTurn catches up
    // later.
    if (!m_ownLinesStale) m_ownLines->retranslate();
}

void ChatPanelController::setFirstRun(FirstRun::Outcome outcome) { m_connection->setFirstRun(outcome); }

// The field stays open during a turn, so nothing typed meanwhile is lost; Send is the stop button then.
void ChatPanelController::setTurnRunning(bool running) {
    m_view->sendButton()->setStopMode(running);
    // Undoes the disabling that turnFinished applies while a finished reply is still being typed.
    m_view->sendButton()->setEnabled(true);
}

void ChatPanelController::setUnread(bool unread) {
    // std::exchange returns the old value, so the signal fires only on a real change.
    if (std::exchange(m_unread, unread) != unread) Q_EMIT unreadReplyChanged(unread);
}

void ChatPanelController::toggle(const QRect &petFrame) {
    if (m_view->isVisible()) {
        m_view->hide();
        Q_EMIT moodChanged(PetMood::sleeping);
        return;
    }
    // The primary screen goes first, because placement falls back to the first screen when none
    // touches the pet.
    QList<ChatPanelLogic::ScreenArea> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary) screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary) screens.append({screen->geometry(), screen->availableGeometry()});
    m_view->move(ChatPanelLogic::placement(petFrame, m_view->size(), screens));
    m_view->show();
    FloatingWindow::joinAllWorkspaces(m_view.get());
    m_view->raise();
    m_view->activateWindow();
    m_view->input()->setFocus(Qt::ActiveWindowFocusReason);
    setUnread(false);
    Q_EMIT moodChanged(PetMood::listening);
}

void ChatPanelController::hide() { m_view->hide(); }

void ChatPanelController::closeBubble() {
    m_mood->cancelPending();
    m_view->hide();
    Q_EMIT moodChanged(PetMood::sleeping);
}

void ChatPanelController::say(const QString &text) {
    // say goes through the input field because send reads its text from there.
    if (isTurnRunning()) return;
    m_view->input()->setText(text);
    send();
}

void ChatPanelController::retry() {
    // m_lastMessage is empty before the first send and after the memory is forgotten.
    if (isTurnRunning() || m_lastMessage.isEmpty()) return;
    say(m_lastMessage);
}

void ChatPanelController::send() {
    // One turn at a time: what is typed meanwhile stays in the field until it ends.
    const QString text = m_view->input()->text().trimmed();
    // A disabled field or a running turn leaves the text where it is.
    if (text.isEmpty() || !m_view->input()->isEnabled() || isTurnRunning()) return;
    m_view->input()->clear();
    m_lastMessage = text;
    m_presentation->jumpToBottom();
    m_presentation->append(u'\n' + tr("You: %1").arg(text) + u'\n');
    setTurnRunning(true);
    showStatus([] { return tr("Thinking…"); });
    m_thinking->start();

    // Both are parented to this; the QPointers become null if either is destroyed elsewhere.
    auto *turn = new ChatTurn(m_engine, text, this);
    auto *typer = new ReplyTyper(*m_presentation, *m_clock, this);
    m_turn = turn;
    m_typer = typer;
    if (m_reducedMotion) typer->hurry();
    // The mood hears the turn first: a reply that shows at once still reads talking, then purring.
    m_mood->follow(*turn);
    connect(typer, &ReplyTyper::aboutToBegin, m_thinking.get(), &ThinkingLine::stop);
    connect(typer, &ReplyTyper::shown, this, [this](const QString &shown) {
        // m_modelLabel is captured when the reply shows, after turnFinished has stored this
        // reply's label.
        showStatus([label = m_modelLabel] { return connectedStatus(label); });
        m_mood->replyShown();
        endTurn(shown, tr("Dodav: %1").arg(shown));
    });
    // Reduced motion: no text a piece at a time either; the reply appears whole when complete.
    if (!m_reducedMotion) connect(turn, &ChatTurn::text, typer, &ReplyTyper::append);
    connect(turn, &ChatTurn::withdrawn, typer, [this, typer] {
        // That text came with a request for tools: the thinking line returns while they run.
        const bool typed = typer->hasBegun();
        typer->withdraw();
        if (typed) m_thinking->start();
    });
    connect(turn, &ChatTurn::activity, m_thinking.get(), &ThinkingLine::showActivity);
    connect(turn, &ChatTurn::activity, m_view->liveStatus(), &LiveStatus::announce);
    connect(turn, &ChatTurn::finished, this, &ChatPanelController::turnFinished);
    Q_EMIT turnStarted(turn);
    turn->start();
}

void ChatPanelController::stop() {
    if (canStop()) m_turn->stop();
}

void ChatPanelController::turnFinished(const ChatTurn::Outcome &outcome) {
    switch (outcome.kind) {
    case ChatTurn::Outcome::Kind::reply:
        // Nothing left to stop: the rest is only typing.
        m_view->sendButton()->setStopMode(false);
        m_view->sendButton()->setEnabled(false);
        // Stored before finish, so the status written when the reply shows uses this reply's
        // label.
        m_modelLabel = outcome.reply.modelLabel;
        m_typer->finish(CatWords::shownReply(outcome.reply));
        return;
    case ChatTurn::Outcome::Kind::error:
        // Partly typed text is thrown away; otherwise the thinking line is still up and is stopped
        // instead.
        if (m_typer->hasBegun())
            m_typer->discard();
        else
            m_thinking->stop();
        m_ownLines->appendNotice(
            outcome.error, [] { return tr("Try Again"); }, retryLink);
        showStatus([status = outcome.status] { return ServerWords::shown(status); });
        // The brain setup offer appears only when the failure was that nothing could be reached.
        m_view->brainSetup()->setVisible(outcome.unreachable);
        endTurn(ServerWords::shown(outcome.error), ServerWords::shown(outcome.error));
        return;
    case ChatTurn::Outcome::Kind::stopped: {
        m_thinking->stop();
        // What was typed stays as it is; the mark says the rest never came.
        const bool typed = m_typer->freeze();
        m_presentation->write([&] {
            m_ownLines->append([typed] { return typed ? u' ' + tr("— stopped") : tr("— stopped"); },
                               m_presentation->thinkingFormat());
        });
        // The line break stays outside the own line, so rewriting the mark never moves it.
        m_presentation->append(QStringLiteral("\n"));
        showStatus([] { return tr("Stopped"); });
        endTurn(tr("— stopped"), tr("Stopped"));
        return;
    }
    }
}

// Nothing of the turn stays behind: neither it nor its typing can write to the next reply.
void ChatPanelController::endTurn(const QString &shown, const QString &told) {
    // endTurn can run inside the turn's own finished signal, so deleting the sender at once would
    // destroy it mid-emission; deleteLater waits.
    if (m_turn) m_turn->deleteLater();
    if (m_typer) m_typer->deleteLater();
    // Nulled at once, so isTurnRunning is false before the objects are actually deleted.
    m_turn = nullptr;
    m_typer = nullptr;
    setTurnRunning(false);
    if (!isVisible()) setUnread(true);
    m_view->input()->setFocus(Qt::OtherFocusReason);
    // Screen readers hear the line once, whole, never its typing word by word.
    m_view->liveStatus()->announce(told);
    // A retranslation deferred during the turn runs once, now that no typing holds positions.
    if (std::exchange(m_ownLinesStale, false)) m_ownLines->retranslate();
    Q_EMIT replyShown(shown);
}

void ChatPanelController::connectionChecked(const QString &, bool connected, bool unreachable) {
    // The render reads the connection's status each time, so it follows later language changes.
    showStatus([this] { return m_connection->status(); });
    BrainSetupPanel *setup = m_view->brainSetup();
    if (!unreachable) setup->reset();
    setup->setVisible(unreachable);
    // While a turn runs, the mood policy owns the mood. Otherwise: hidden gives sleeping,
    // connected gives happy, anything else gives worried.
    if (!isTurnRunning())
        Q_EMIT moodChanged(!isVisible() ? PetMood::sleeping : connected ? PetMood::happy : PetMood::worried);
}

QCoro::Task<> ChatPanelController::showMemory() {
    QPointer<ChatPanelController> self(this);
    const bool forgot = co_await m_memoryDialog->show();
    // The controller may be destroyed while the dialog is open, so self is checked after the
    // await.
    if (!self || !forgot) co_return;
    // The forgotten conversation leaves the screen too, with any reply still on its way.
    if (isTurnRunning()) {
        m_thinking->stop();
        // Unlike endTurn, this code runs outside the turn's signals, so immediate deletion is
        // possible, and it also nulls both QPointers.
        delete m_turn.data();
        delete m_typer.data();
        setTurnRunning(false);
    }
    // Own lines cleared here drop out of ChatOwnLines at its next retranslate, because their marks
    // are no longer found.
    m_presentation->clear();
    m_lastMessage.clear();
    m_presentation->write([&] {
        m_ownLines->append(
            [] { return tr("Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.") + u'\n'; },
            m_presentation->format(ChatStyledText::Font::base));
    });
}
