#pragma once

// Fakes of the three integrations: they log what they were asked and answer as told.
// They use tools/ headers, so only test programs that link the tools module include this.

#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"

#include <QCoroTimer>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <variant>

// Completes on the next turn of the event loop, like a real permission prompt answered later.
inline QCoro::Task<> nextTurn() {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
}

struct ScriptedAnswer {
    QString text = QStringLiteral("done");
    std::optional<QString> error; // thrown as the tool's own error when set
};

class FakeCalendar : public CalendarTool {
public:
    QStringList calls;
    ScriptedAnswer answer;
    // The answer to the access question, on the next turn: yes or no, or a CalendarError with this text.
    std::variant<bool, QString> accessAnswer = true;
    int accessRequests = 0;

    QCoro::Task<QString> events(QString from, QString to) override {
        calls.append(QStringLiteral("events|%1|%2").arg(from, to));
        if (answer.error) throw CalendarError(*answer.error);
        co_return QString(answer.text); // co_return of a member would move from it
    }
    QCoro::Task<QString> create(QString title, QString startText, QString endText, std::optional<QString> location,
                                std::optional<QString> notes) override {
        calls.append(QStringLiteral("create|%1|%2|%3|%4|%5")
                         .arg(title, startText, endText, location.value_or(QStringLiteral("<none>")),
                              notes.value_or(QStringLiteral("<none>"))));
        if (answer.error) throw CalendarError(*answer.error);
        co_return QString(answer.text); // co_return of a member would move from it
    }
    QCoro::Task<bool> requestFullAccess() override {
        ++accessRequests;
        co_await nextTurn();
        if (const auto *error = std::get_if<QString>(&accessAnswer)) throw CalendarError(*error);
        co_return std::get<bool>(accessAnswer);
    }
};

class FakeNotes : public AppleNotesTool {
public:
    QStringList calls;
    ScriptedAnswer answer;
    QCoro::Task<QString> create(QString title, QString body) override {
        calls.append(QStringLiteral("create|%1|%2").arg(title, body));
        if (answer.error) throw NotesError(*answer.error);
        co_return QString(answer.text); // co_return of a member would move from it
    }
    QCoro::Task<QString> update(QString title, QString body, UpdateMode mode) override {
        calls.append(
            QStringLiteral("update|%1|%2|%3")
                .arg(title, body, mode == UpdateMode::append ? QStringLiteral("append") : QStringLiteral("replace")));
        if (answer.error) throw NotesError(*answer.error);
        co_return QString(answer.text); // co_return of a member would move from it
    }
};

class FakeMusic : public AppleMusicTool {
public:
    QStringList calls;
    ScriptedAnswer answer;
    bool accessAnswer = true;
    int accessRequests = 0;

    QCoro::Task<bool> requestAccess() override {
        ++accessRequests;
        co_return accessAnswer;
    }
    QCoro::Task<QString> perform(QString action, std::optional<QString> query) override {
        calls.append(QStringLiteral("perform|%1|%2").arg(action, query.value_or(QStringLiteral("<none>"))));
        if (answer.error) throw MusicError(*answer.error);
        co_return QString(answer.text); // co_return of a member would move from it
    }
};
