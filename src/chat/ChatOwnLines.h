#pragma once

#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <QUrl>
#include <functional>

class ChatPresentation;

// The chat's own lines in the transcript (the greeting, an error with its "Try Again", the stop
// mark): each carries a mark in its format and keeps the way it was written, so a change of
// language writes it again in place. What the model wrote is never marked and stays as it is.
class ChatOwnLines {
public:
    explicit ChatOwnLines(ChatPresentation &presentation) : m_presentation(presentation) {}

    // Appends what `render` gives now, in `format`; call it inside the presentation's write.
    void append(std::function<QString()> render, const QTextCharFormat &format);
    // A notice for the English `error` (shown through ServerWords) with its action link.
    void appendNotice(const QString &error, std::function<QString()> action, const QUrl &actionUrl);
    // Writes every marked line again in the language now in force.
    void retranslate();

private:
    ChatPresentation &m_presentation;
    QHash<int, std::function<QString()>> m_renders;
    int m_next = 0;
};
