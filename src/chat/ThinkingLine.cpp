/*
 * Keeps one formatted line at the end of the transcript and rewrites it in place on each
 * half-second tick of a coroutine timer. start writes the line and records its range, advance
 * replaces that range with the next frame's text, and stop cancels the timer and removes the
 * range. showActivity switches the text to a tool's activity until stop clears it.
 */
#include "chat/ThinkingLine.h"

#include "chat/ChatPanelLogic.h"
#include "chat/ChatPresentation.h"
#include "platform/Clock.h"

#include <QPointer>
#include <chrono>

using namespace std::chrono_literals;

ThinkingLine::ThinkingLine(ChatPresentation &presentation, Clock &clock, QObject *parent)
    : QObject(parent), m_presentation(presentation), m_clock(clock) {}

// Wakes the timer so it never resumes into a destroyed line.
ThinkingLine::~ThinkingLine() {
    if (m_timer) m_timer->cancel();
}

void ThinkingLine::start() {
    // Clears any earlier line and timer first, so two lines never run at once.
    stop();
    m_frame = 0;
    const QString text = ChatPanelLogic::thinkingText(m_frame, m_activity);
    m_presentation.write([&] {
        const int location = m_presentation.length();
        m_presentation.appendFormatted(text, m_presentation.thinkingFormat());
        m_range = Range{location, int(text.size())};
    });
    m_timer = CancellationToken();
    run(*m_timer);
}

void ThinkingLine::advance() {
    ++m_frame;
    if (!m_range) return;
    const QString text = ChatPanelLogic::thinkingText(m_frame, m_activity);
    m_presentation.write([&] {
        m_presentation.replaceRange(m_range->location, m_range->length, text, m_presentation.thinkingFormat());
        m_range->length = int(text.size());
    });
}

void ThinkingLine::stop() {
    if (m_timer) m_timer->cancel();
    m_timer.reset();
    // Removes the line only while its recorded range still fits inside the document.
    if (m_range && m_range->location + m_range->length <= m_presentation.length())
        m_presentation.write([&] { m_presentation.removeRange(m_range->location, m_range->length); });
    m_range.reset();
    m_activity.reset();
}

QCoro::Task<> ThinkingLine::run(CancellationToken cancel) {
    QPointer<ThinkingLine> self(this);
    Clock *clock = &m_clock;
    // The clock pointer is copied and the object guarded by QPointer because the object may be
    // gone when the sleep resumes; a false sleep result ends the loop.
    while (co_await clock->sleep(500ms, cancel)) {
        if (!self || cancel.isCancelled()) co_return;
        advance();
    }
}

void ThinkingLine::showActivity(const QString &text) {
    m_activity = ChatPanelLogic::toolActivityText(m_frame, text);
    advance();
}
