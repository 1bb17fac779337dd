/*
 * Types a streamed reply into the chat presentation one grapheme chunk at a time, 22 ms apart.
 * append feeds the settled streamed text and finish feeds the rendered body of the whole reply.
 * Each wakes the run coroutine, which is started on first need and parks on a callback until woken
 * again. retarget keeps the typed text consistent with the latest target, hurry types the rest at
 * once, and withdraw and discard remove the typed text together with its prefix. Once m_halt is
 * cancelled, whether by halt or by finishing, later calls return early.
 */
#include "chat/ReplyTyper.h"

#include "chat/ChatPanelLogic.h"
#include "platform/Awaitable.h"
#include "platform/Clock.h"

#include <QPointer>
#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr std::chrono::milliseconds typingTick = 22ms;
} // namespace

ReplyTyper::ReplyTyper(ChatPresentation &presentation, Clock &clock, QObject *parent)
    : QObject(parent), m_presentation(presentation), m_clock(clock) {}

ReplyTyper::~ReplyTyper() { halt(); }

void ReplyTyper::halt() {
    m_halt.cancel();
    // The token is cancelled before waking with false, so a parked run loop ends instead of
    // typing.
    wake(false);
}

void ReplyTyper::wake(bool go) {
    // The callback is taken out before it is called, so it runs at most once, and a callback
    // stored during the call is kept.
    if (auto next = std::exchange(m_wake, {})) next(go);
}

void ReplyTyper::append(const QString &piece) {
    if (m_halt.isCancelled() || m_final) return;
    m_received += piece;
    m_settled = ChatPresentation::settledText(m_received);
    // While nothing has settled yet, neither the prefix nor the loop is started.
    if (m_settled.isEmpty()) return;
    if (!m_running) run();
    wake(true);
}

void ReplyTyper::withdraw() {
    if (m_halt.isCancelled() || m_final) return;
    m_received.clear();
    m_settled.clear();
    if (m_begun) removeTyped();
}

void ReplyTyper::finish(const QString &reply) {
    if (m_halt.isCancelled()) return;
    m_final = ChatPresentation::renderedMarkdown(ChatPresentation::splitStageDirection(reply).body);
    if (!m_running) run();
    wake(true);
}

bool ReplyTyper::freeze() {
    halt();
    if (!m_begun) begin();
    // Begins if needed, so the prefix is shown even when nothing was typed; the result tells
    // whether any reply text is shown.
    return !m_typed.isEmpty();
}

void ReplyTyper::discard() {
    halt();
    if (m_begun) removeTyped();
}

// Types what has arrived, never ahead of it, until the whole reply is typed.
QCoro::Task<> ReplyTyper::run() {
    QPointer<ReplyTyper> self(this);
    Clock *clock = &m_clock;
    // The clock, the token and a guard are taken before any suspension; self is checked after the
    // awaits, since the object may be gone by then.
    const CancellationToken halted = m_halt;
    m_running = true;
    for (;;) {
        if (halted.isCancelled()) co_return;
        if (m_final || !m_settled.isEmpty()) {
            if (!m_begun) begin();
            retarget(m_final ? m_final->text : m_settled);
            if (m_typedCount < m_chunks.size()) {
                if (m_hurried) {
                    typeRest();
                    continue;
                }
                // Text that arrives while typing waits keeps the pace too.
                if (m_lastTyped) {
                    const auto since = std::chrono::milliseconds(m_lastTyped->msecsTo(clock->now()));
                    // For example, if the last chunk went out 10 ms ago, this sleeps 12 ms; a
                    // negative gap skips the wait.
                    if (since >= 0ms && since < typingTick && !co_await clock->sleep(typingTick - since, halted))
                        co_return;
                    if (!self || halted.isCancelled()) co_return;
                    retarget(m_final ? m_final->text : m_settled);
                    // The target may have shrunk during the sleep, leaving nothing to type.
                    if (!m_begun || m_typedCount >= m_chunks.size()) continue;
                }
                typeNext();
                m_lastTyped = clock->now();
                if (!co_await clock->sleep(typingTick, halted)) co_return;
                continue;
            }
            // A finished reply that is fully typed leaves the loop; streamed text that has caught
            // up waits for more.
            if (m_final) break;
        }
        CallbackAwaitable<bool> more(
            [self](std::function<void(bool)> resume) {
                if (self) self->m_wake = std::move(resume);
            },
            CallbackAwaitable<bool>::Resume::direct);
        // Being woken with false by halt, or finding the object gone, ends the coroutine.
        if (!co_await more || !self) co_return;
    }
    // The typed plain text gives way to the styled one: bold, code and links appear at once.
    m_presentation.write([&] {
        if (m_typed.isEmpty())
            m_presentation.insertStyled(m_start, *m_final);
        else
            m_presentation.replaceRange(m_start, int(m_typed.size()), *m_final);
    });
    m_presentation.append(QStringLiteral("\n"));
    // Cancelling here makes later append, finish and hurry calls do nothing.
    m_halt.cancel();
    Q_EMIT shown(m_final->text);
}

void ReplyTyper::begin() {
    Q_EMIT aboutToBegin();
    m_prefixStart = m_presentation.length();
    m_presentation.append(u'\n' + tr("Dodav: "));
    m_start = m_presentation.length();
    m_begun = true;
}

void ReplyTyper::retarget(const QString &target) {
    if (target == m_target && !m_chunks.isEmpty()) return;
    m_target = target;
    m_chunks = ChatPanelLogic::graphemeChunks(target);
    // The whole reply may read differently from its streamed start (the engine's own text):
    // what is typed becomes the same number of chunks of the new reading.
    const qsizetype keep = std::min(m_typedCount, m_chunks.size());
    QString expected;
    for (qsizetype i = 0; i < keep; ++i) expected += m_chunks[i];
    if (keep == m_typedCount && expected == m_typed) return;
    m_presentation.write([&] {
        m_presentation.replaceRange(m_start, int(m_typed.size()), expected,
                                    m_presentation.format(ChatStyledText::Font::base));
    });
    m_typed = expected;
    m_typedCount = keep;
}

void ReplyTyper::typeNext() {
    const QString &chunk = m_chunks[m_typedCount++];
    m_presentation.write(
        [&] { m_presentation.appendFormatted(chunk, m_presentation.format(ChatStyledText::Font::base)); });
    m_typed += chunk;
}

void ReplyTyper::hurry() {
    if (m_halt.isCancelled()) return;
    m_hurried = true;
    // The flag stays set, so run types everything at once when text arrives.
    if (!m_final && m_settled.isEmpty()) return;
    if (!m_begun) begin();
    retarget(m_final ? m_final->text : m_settled);
    typeRest();
}

void ReplyTyper::typeRest() {
    if (m_typedCount >= m_chunks.size()) return;
    QString rest;
    for (qsizetype i = m_typedCount; i < m_chunks.size(); ++i) rest += m_chunks[i];
    m_typedCount = m_chunks.size();
    m_presentation.write(
        [&] { m_presentation.appendFormatted(rest, m_presentation.format(ChatStyledText::Font::base)); });
    m_typed += rest;
}

void ReplyTyper::removeTyped() {
    const int end = m_start + int(m_typed.size());
    // Removal starts at the prefix, so the newline and speaker name go too, and only if the typed
    // range still lies within the presentation.
    if (end <= m_presentation.length())
        m_presentation.write([&] { m_presentation.removeRange(m_prefixStart, end - m_prefixStart); });
    m_begun = false;
    m_target.clear();
    m_chunks.clear();
    m_typedCount = 0;
    m_typed.clear();
}
