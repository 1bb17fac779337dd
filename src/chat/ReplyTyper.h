#pragma once

#include "chat/ChatPresentation.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;

// Types one reply into the transcript as it arrives, three user-perceived characters a tick and
// never ahead of the text: of streamed text only what is settled (ChatPresentation::settledText),
// so nothing typed is ever taken back by later text. Once the whole reply is known and typed,
// the plain text gives way to the styled one.
class ReplyTyper : public QObject {
    Q_OBJECT
public:
    ReplyTyper(ChatPresentation &presentation, Clock &clock, QObject *parent = nullptr);
    ~ReplyTyper() override;

    // "Dodav: " is written.
    bool hasBegun() const { return m_begun; }

    void append(const QString &piece);
    // The streamed text was not the answer: its line leaves the transcript.
    void withdraw();
    // The whole reply: typed to its end, styled, then `shown`.
    void finish(const QString &reply);
    // Types nothing more; what is typed stays, after a "Dodav: " written now if there was none.
    // Tells whether any text was typed.
    bool freeze();
    // Types nothing more and takes the reply's line out of the transcript.
    void discard();
    // Shows at once all that may be typed, now and as more arrives (the user clicked the chat).
    void hurry();

Q_SIGNALS:
    // "Dodav: " is about to be written (the thinking line gives way).
    void aboutToBegin();
    // The reply is typed whole and styled; `text` is what it shows.
    void shown(const QString &text);

private:
    QCoro::Task<> run();
    void begin();
    void retarget(const QString &target);
    void typeNext();
    void typeRest();
    void removeTyped();
    void halt();
    void wake(bool go);

    ChatPresentation &m_presentation;
    Clock &m_clock;
    CancellationToken m_halt; // ends the typing: frozen, discarded or destroyed
    bool m_running = false;   // the typing coroutine is on
    std::function<void(bool)> m_wake;

    QString m_received; // the streamed text so far
    QString m_settled;  // what of it may be typed
    std::optional<ChatStyledText> m_final;

    bool m_begun = false;
    bool m_hurried = false;
    int m_prefixStart = 0; // where the "\nDodav: " line begins
    int m_start = 0;       // where the typed text begins
    QString m_target;      // the text the chunks were made from
    QStringList m_chunks;
    qsizetype m_typedCount = 0;
    QString m_typed; // the first m_typedCount chunks, as written
    std::optional<QDateTime> m_lastTyped;
};
