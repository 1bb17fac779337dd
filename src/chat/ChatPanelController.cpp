#include "chat/ChatPanelController.h"

#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"
#include "chat/CircularSendButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "memory/MemoryStore.h"
#include "model/MizzError.h"
#include "platform/Alerts.h"
#include "platform/Awaitable.h"
#include "platform/Clock.h"
#include "providers/ModelService.h"
#include "widgets/FloatingWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The memory file as the user would type it, with the home folder as "~".
QString displayPath(const QString &path) {
    const QString home = QDir::homePath();
    if (!home.isEmpty() && path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

QString connectedStatus(const QString &model) {
    return ChatPanelController::tr("Connected · %1 · %2").arg(model, AssistantEngine::versionLabel());
}

constexpr std::chrono::milliseconds typingTick = 22ms;

} // namespace

// One turn: what the engine has sent so far, its answer, and what of it is typed.
struct ChatPanelController::Turn {
    CancellationToken stop; // ends the engine's request; also wakes the typing when the chat goes
    bool stopped = false;
    bool done = false; // the engine answered or failed
    std::optional<AssistantReply> reply;
    QString error;
    QString received;               // the text of the current model reply so far
    std::function<void(bool)> wake; // the turn waiting for text or the answer
    bool typing = false;            // "Dodav: " is written
    int prefixStart = 0;            // where the "\nDodav: " line begins
    int start = 0;                  // where the typed text begins
    QString target;                 // the text the chunks below were made from
    ChatStyledText rendered;
    QStringList chunks;
    qsizetype typedCount = 0;
    QString typed; // the first typedCount chunks, as written
    std::optional<QDateTime> lastTyped;

    void resume(bool go) {
        if (auto next = std::exchange(wake, {})) next(go);
    }
};

ChatPanelController::ChatPanelController(AssistantEngine &engine, Clock *clock, AlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_engine(engine), m_clock(clock ? clock : &Clock::system()), m_alerts(alerts),
      m_view(std::make_unique<ChatPanelView>()), m_presentation(m_view->presentation()) {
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
    connect(&m_engine, &AssistantEngine::toolActivity, this, &ChatPanelController::showToolActivity);
    connect(&m_engine, &AssistantEngine::replyText, this, &ChatPanelController::receiveText);
    connect(&m_engine, &AssistantEngine::replyWithdrawn, this, &ChatPanelController::withdrawText);
    // The greeting is the transcript's first text, in the transcript's own font (14.5) rather than the messages' 14.
    QTextCharFormat greetingFormat = m_presentation->format(ChatStyledText::Font::base);
    greetingFormat.setFont(m_view->transcript()->font());
    m_presentation->write([&] { m_presentation->appendFormatted(ChatPanelLogic::greeting(), greetingFormat); });
    setStatus(tr("Connecting to Ollama…"));
    connectToModel();
}

ChatPanelController::~ChatPanelController() {
    // Wakes every sleeping timer so none of them resumes into a destroyed controller.
    m_lifetime.cancel();
    if (m_turn) {
        m_turn->stop.cancel();
        m_turn->resume(false);
    }
    if (m_thinkingTimer) m_thinkingTimer->cancel();
    if (m_postReplyMoodTask) m_postReplyMoodTask->cancel();
}

// ---- actions ----

bool ChatPanelController::isVisible() const { return m_view->isVisible(); }

void ChatPanelController::setStatus(const QString &text) { m_view->status()->setText(text); }

void ChatPanelController::setInputEnabled(bool enabled) {
    m_view->input()->setEnabled(enabled);
    m_view->sendButton()->setEnabled(enabled);
    if (enabled) m_view->sendButton()->setStopMode(false);
}

bool ChatPanelController::canStop() const { return m_turn && !m_turn->done && !m_turn->stopped; }

void ChatPanelController::toggle(const QRect &petFrame) {
    if (m_view->isVisible()) {
        m_view->hide();
        Q_EMIT moodChanged(PetMood::sleeping);
        return;
    }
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
    Q_EMIT moodChanged(PetMood::listening);
}

void ChatPanelController::hide() { m_view->hide(); }

void ChatPanelController::closeBubble() {
    cancelPostReplyMood();
    m_view->hide();
    Q_EMIT moodChanged(PetMood::sleeping);
}

void ChatPanelController::send() {
    const QString text = m_view->input()->text().trimmed();
    if (text.isEmpty() || !m_view->input()->isEnabled() || m_turnRunning) return;
    cancelPostReplyMood();
    m_view->input()->clear();
    m_presentation->append(u'\n' + tr("You: %1").arg(text) + u'\n');
    setInputEnabled(false);
    m_view->sendButton()->setStopMode(true);
    m_view->sendButton()->setEnabled(true);
    m_turnRunning = true;
    m_turn = std::make_shared<Turn>();
    setStatus(tr("Thinking…"));
    startThinking();
    Q_EMIT moodChanged(PetMood::thinking);
    runTurn(text, m_turn);
}

void ChatPanelController::stop() {
    const std::shared_ptr<Turn> turn = m_turn;
    if (!canStop()) return;
    turn->stopped = true;
    turn->stop.cancel();
    stopThinking();
    if (!turn->typing) {
        turn->prefixStart = m_presentation->length();
        m_presentation->append(u'\n' + tr("Dodav: "));
    }
    // What was typed stays as it is; the mark says the rest never came.
    const QString mark = turn->typed.isEmpty() ? tr("— stopped") : u' ' + tr("— stopped");
    m_presentation->write([&] { m_presentation->appendFormatted(mark, m_presentation->thinkingFormat()); });
    m_presentation->append(QStringLiteral("\n"));
    setStatus(tr("Stopped"));
    Q_EMIT moodChanged(isVisible() ? PetMood::listening : PetMood::sleeping);
    m_turn.reset();
    m_turnRunning = false;
    setInputEnabled(true);
    m_view->input()->setFocus(Qt::OtherFocusReason);
    turn->resume(false);
}

QCoro::Task<> ChatPanelController::connectToModel() {
    QPointer<ChatPanelController> self(this);
    std::optional<ModelService::Discovery> discovery;
    QString error;
    try {
        discovery = co_await m_engine.models().discoverModels();
    } catch (const MizzError &e) {
        error = e.description();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    const std::optional<QString> firstRun =
        FirstRun::status(m_firstRun, discovery ? std::optional<QString>(discovery->first) : std::nullopt,
                         AssistantEngine::versionLabel());
    if (discovery) {
        setStatus(firstRun.value_or(connectedStatus(discovery->first)));
        Q_EMIT moodChanged(isVisible() ? PetMood::happy : PetMood::sleeping);
    } else {
        setStatus(firstRun.value_or(error));
        Q_EMIT moodChanged(isVisible() ? PetMood::worried : PetMood::sleeping);
    }
}

QCoro::Task<> ChatPanelController::collectReply(AssistantEngine &engine, QString text, std::shared_ptr<Turn> turn) {
    try {
        turn->reply = co_await engine.respond(text, turn->stop);
    } catch (const MizzError &e) {
        turn->error = e.description();
    } catch (const std::exception &e) {
        turn->error = QString::fromUtf8(e.what());
    }
    turn->done = true;
    turn->resume(true);
}

void ChatPanelController::receiveText(const QString &text) {
    if (!m_turn || m_turn->stopped || m_turn->done) return;
    m_turn->received += text;
    m_turn->resume(true);
}

void ChatPanelController::withdrawText() {
    if (!m_turn || m_turn->stopped) return;
    Turn &turn = *m_turn;
    turn.received.clear();
    if (!turn.typing) return;
    // That text came with a request for tools: the thinking line returns while they run.
    removeTyped(turn);
    startThinking();
    Q_EMIT moodChanged(PetMood::thinking);
}

void ChatPanelController::beginTyping(Turn &turn) {
    stopThinking();
    Q_EMIT moodChanged(PetMood::talking);
    turn.prefixStart = m_presentation->length();
    m_presentation->append(u'\n' + tr("Dodav: "));
    turn.start = m_presentation->length();
    turn.typing = true;
}

void ChatPanelController::retarget(Turn &turn, const QString &target) {
    if (target == turn.target && !turn.chunks.isEmpty()) return;
    turn.target = target;
    turn.rendered = ChatPresentation::renderedMarkdown(ChatPresentation::splitStageDirection(target).body);
    turn.chunks = ChatPanelLogic::graphemeChunks(turn.rendered.text);
    // More text can change how the start reads (a closed "**", a stage direction): what is
    // typed becomes the same number of chunks of the new reading.
    const qsizetype keep = std::min(turn.typedCount, turn.chunks.size());
    QString expected;
    for (qsizetype i = 0; i < keep; ++i) expected += turn.chunks[i];
    if (keep == turn.typedCount && expected == turn.typed) return;
    m_presentation->write([&] {
        m_presentation->replaceRange(turn.start, int(turn.typed.size()), expected,
                                     m_presentation->format(ChatStyledText::Font::base));
    });
    turn.typed = expected;
    turn.typedCount = keep;
}

void ChatPanelController::typeNext(Turn &turn) {
    const QString &chunk = turn.chunks[turn.typedCount++];
    m_presentation->write(
        [&] { m_presentation->appendFormatted(chunk, m_presentation->format(ChatStyledText::Font::base)); });
    turn.typed += chunk;
}

void ChatPanelController::removeTyped(Turn &turn) {
    const int end = turn.start + int(turn.typed.size());
    if (end <= m_presentation->length())
        m_presentation->write([&] { m_presentation->removeRange(turn.prefixStart, end - turn.prefixStart); });
    turn.typing = false;
    turn.target.clear();
    turn.chunks.clear();
    turn.typedCount = 0;
    turn.typed.clear();
}

QCoro::Task<> ChatPanelController::runTurn(QString text, std::shared_ptr<Turn> turn) {
    QPointer<ChatPanelController> self(this);
    Clock *clock = m_clock;
    const CancellationToken lifetime = m_lifetime;
    collectReply(m_engine, text, turn);

    // Types what has arrived at three characters a tick, never ahead of it, until the answer
    // is typed whole.
    bool answered = false;
    for (;;) {
        if (!self || lifetime.isCancelled() || turn->stopped) co_return;
        if (turn->done && !answered) {
            // Nothing left to stop: the rest is only typing.
            answered = true;
            m_view->sendButton()->setStopMode(false);
            m_view->sendButton()->setEnabled(false);
        }
        if (turn->done && !turn->reply) break;
        const QString target = turn->reply ? turn->reply->text : turn->received.trimmed();
        if (!target.isEmpty()) {
            if (!turn->typing) beginTyping(*turn);
            retarget(*turn, target);
            if (turn->typedCount < turn->chunks.size()) {
                // Text that arrives while typing waits keeps the pace too.
                if (turn->lastTyped) {
                    const auto since = std::chrono::milliseconds(turn->lastTyped->msecsTo(clock->now()));
                    if (since >= 0ms && since < typingTick && !co_await clock->sleep(typingTick - since, turn->stop))
                        co_return;
                    if (!self || turn->stopped) co_return;
                    retarget(*turn, turn->reply ? turn->reply->text : turn->received.trimmed());
                    if (!turn->typing || turn->typedCount >= turn->chunks.size()) continue;
                }
                typeNext(*turn);
                turn->lastTyped = clock->now();
                if (!co_await clock->sleep(typingTick, turn->stop)) co_return;
                continue;
            }
            if (turn->reply) break;
        }
        CallbackAwaitable<bool> more([turn](std::function<void(bool)> resume) { turn->wake = std::move(resume); },
                                     CallbackAwaitable<bool>::Resume::direct);
        if (!co_await more) co_return;
    }
    if (!self) co_return;

    if (turn->reply) {
        // The typed plain text gives way to the styled one: bold, code and links appear at once.
        m_presentation->write([&] {
            if (turn->typed.isEmpty())
                m_presentation->insertStyled(turn->start, turn->rendered);
            else
                m_presentation->replaceRange(turn->start, int(turn->typed.size()), turn->rendered);
        });
        m_presentation->append(QStringLiteral("\n"));
        finishReply(*turn->reply);
    } else {
        if (turn->typing)
            removeTyped(*turn);
        else
            stopThinking();
        m_presentation->append(u'\n' + tr("Dodav: %1").arg(turn->error) + u'\n');
        setStatus(tr("Offline"));
        Q_EMIT moodChanged(PetMood::worried);
    }
    m_turn.reset();
    m_turnRunning = false;
    setInputEnabled(true);
    m_view->input()->setFocus(Qt::OtherFocusReason);
}

void ChatPanelController::finishReply(const AssistantReply &reply) {
    setStatus(connectedStatus(reply.modelLabel));
    Q_EMIT moodChanged(isVisible() ? PetMood::purring : PetMood::sleeping);
    startPostReplyMood();
}

// ---- thinking line ----

void ChatPanelController::startThinking() {
    stopThinking();
    m_thinkingFrame = 0;
    m_toolActivity.reset();
    appendThinkingLine();
    m_thinkingTimer = CancellationToken();
    runThinkingTimer(*m_thinkingTimer);
}

void ChatPanelController::appendThinkingLine() {
    const QString text = ChatPanelLogic::thinkingText(m_thinkingFrame, m_toolActivity);
    m_presentation->write([&] {
        const int location = m_presentation->length();
        m_presentation->appendFormatted(text, m_presentation->thinkingFormat());
        m_thinkingRange = Range{location, int(text.size())};
    });
}

void ChatPanelController::advanceThinking() {
    ++m_thinkingFrame;
    if (!m_thinkingRange) return;
    const QString text = ChatPanelLogic::thinkingText(m_thinkingFrame, m_toolActivity);
    m_presentation->write([&] {
        m_presentation->replaceRange(m_thinkingRange->location, m_thinkingRange->length, text,
                                     m_presentation->thinkingFormat());
        m_thinkingRange->length = int(text.size());
    });
}

void ChatPanelController::stopThinking() {
    if (m_thinkingTimer) m_thinkingTimer->cancel();
    m_thinkingTimer.reset();
    if (m_thinkingRange && m_thinkingRange->location + m_thinkingRange->length <= m_presentation->length())
        m_presentation->write([&] { m_presentation->removeRange(m_thinkingRange->location, m_thinkingRange->length); });
    m_thinkingRange.reset();
    m_toolActivity.reset();
}

QCoro::Task<> ChatPanelController::runThinkingTimer(CancellationToken cancel) {
    QPointer<ChatPanelController> self(this);
    Clock *clock = m_clock;
    while (co_await clock->sleep(500ms, cancel)) {
        if (!self || cancel.isCancelled()) co_return;
        advanceThinking();
    }
}

void ChatPanelController::showToolActivity(const QString &text) {
    m_toolActivity = ChatPanelLogic::toolActivityText(m_thinkingFrame, text);
    advanceThinking();
}

// ---- mood after a reply ----

void ChatPanelController::startPostReplyMood() {
    cancelPostReplyMood();
    m_postReplyMoodTask = CancellationToken();
    runPostReplyMood(*m_postReplyMoodTask, ++m_postReplyMoodGeneration);
}

void ChatPanelController::cancelPostReplyMood() {
    if (m_postReplyMoodTask) m_postReplyMoodTask->cancel();
    m_postReplyMoodTask.reset();
}

QCoro::Task<> ChatPanelController::runPostReplyMood(CancellationToken cancel, int generation) {
    QPointer<ChatPanelController> self(this);
    const bool elapsed = co_await m_clock->sleep(2200ms, cancel);
    if (!elapsed || !self || cancel.isCancelled()) co_return;
    Q_EMIT moodChanged(isVisible() ? PetMood::happy : PetMood::sleeping);
    if (m_postReplyMoodGeneration == generation) m_postReplyMoodTask.reset();
}

// ---- memory ----

QCoro::Task<> ChatPanelController::showMemory() {
    QPointer<ChatPanelController> self(this);
    AssistantEngine *engine = &m_engine;
    AlertPresenter *alerts = m_alerts ? m_alerts : &AlertPresenter::shared();
    const int count = co_await engine->memory().count();
    if (!self) co_return;
    AlertRequest question;
    question.title = ChatPanelLogic::memoryTitle(count);
    question.information = tr("Memories stay locally in %1. You can inspect the JSON file or erase all memories here.")
                               .arg(displayPath(engine->memory().filePath()));
    question.buttons = {tr("Done"), tr("Forget Everything")};
    question.cancelButton = 0;
    const int choice = co_await alerts->present(question);
    if (!self || choice != AlertPresenter::firstButton + 1) co_return;
    const bool unreadableCopies = co_await engine->memory().hasUnreadableCopies();
    if (!self) co_return;

    AlertRequest confirmation;
    confirmation.title = tr("Forget every saved memory?");
    confirmation.information =
        unreadableCopies
            ? tr("This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the "
                 "memory file set aside next to it will be deleted.")
            : tr("This cannot be undone. Conversation memory and compressed summaries will be deleted.");
    confirmation.buttons = {tr("Cancel"), tr("Forget Everything")};
    confirmation.style = AlertRequest::Style::warning;
    confirmation.cancelButton = 0;
    const int confirmed = co_await alerts->present(confirmation);
    if (!self || confirmed != AlertPresenter::firstButton + 1) co_return;

    co_await engine->memory().removeAll();
    engine->conversation().clear();
    if (!self) co_return;
    m_presentation->append(u'\n' + tr("Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.") +
                           u'\n');
}
