#pragma once

#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

class ChatPresentation;
class Clock;

// The line at the end of the transcript while Dodav thinks: a phrase (or what a tool is
// doing) with dots that move every half second.
class ThinkingLine : public QObject {
    Q_OBJECT
public:
    ThinkingLine(ChatPresentation &presentation, Clock &clock, QObject *parent = nullptr);
    ~ThinkingLine() override;

    void start();
    // Takes the line out of the transcript.
    void stop();
    void showActivity(const QString &text);

private:
    void advance();
    QCoro::Task<> run(CancellationToken cancel);

    struct Range {
        int location = 0;
        int length = 0;
    };
    ChatPresentation &m_presentation;
    Clock &m_clock;
    std::optional<Range> m_range;
    std::optional<CancellationToken> m_timer;
    int m_frame = 0;
    std::optional<QString> m_activity;
};
