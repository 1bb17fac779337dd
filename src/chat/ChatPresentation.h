#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QUrl>
#include <functional>
#include <optional>

class QAbstractButton;
class QPalette;
class QTextBrowser;
class QTextDocument;
class QWidget;

// Light or dark chat colours, decided by the palette the chat window currently uses. Every
// colour text is drawn in reads at 4.5:1 or more on every background the text sits on.
namespace ChatPanelPalette {
bool isDark(const QPalette &palette);
QColor primaryTextColor(bool dark);
QColor secondaryLabelColor(const QPalette &palette);
QColor linkColor(const QPalette &palette);
// The user's "You:" label; the cat's "Dodav:" is bold in the primary colour.
QColor accentColor(const QPalette &palette);
// Behind a code block: a quiet shade of the bubble.
QColor codeBackground(const QPalette &palette);
// What chat text is drawn on: the bubble over a black or a white desktop, and the controls' base.
QList<QColor> textBackgrounds(const QPalette &palette);
} // namespace ChatPanelPalette

// Styled text: a plain string and the runs of one style that cover it, so a reply with
// thousands of spans costs a few bytes per character, not a style object each.
struct ChatStyledText {
    // heading and codeBlock also give their lines a block of their own (size, spacing, background).
    enum class Font : quint8 { base, bold, code, italic, link, heading, codeBlock };
    static constexpr int fontCount = 7;
    struct Attributes {
        Font font = Font::base;
        QString link; // link target, verbatim; empty when not a link
        bool operator==(const Attributes &) const = default;
    };
    struct Run {
        int start = 0;
        int length = 0;
        Attributes attributes;
        bool operator==(const Run &) const = default;
    };

    QString text;
    QList<Run> runs; // in order, none empty, adjacent ones differ; together they cover the text

    static ChatStyledText plain(const QString &text, Font font = Font::base);
};

class ChatPresentation : public QObject {
    Q_OBJECT
public:
    struct Message {
        std::optional<QString> stageDirection;
        QString body;
        bool operator==(const Message &) const = default;
    };

    static Message splitStageDirection(const QString &text);
    static ChatStyledText renderedMarkdown(const QString &body);
    // The plain text of a streamed reply's start that no later text can change, so the reply's
    // final rendering always begins with it: a stage direction still open, a line start that
    // may yet become a bullet or quote, trailing emphasis marks and a link not yet closed wait.
    static QString settledText(const QString &streamed);

    // Where a model-written link may go when clicked: http, https and mailto only.
    static bool isOpenableLink(const QUrl &url);
    // Opens an openable link with the desktop's default handler; anything else stays inert.
    static bool openLink(const QUrl &url);

    // Base 14, bold 14 semibold, code monospaced 13, italic 14, link 14, heading 17 semibold,
    // code block monospaced 13 (points).
    static QFont font(ChatStyledText::Font font);
    // The window's sizes are in device-independent pixels (a macOS point); Qt's points follow
    // the screen's logical DPI, so a design size is converted before it becomes a font size.
    static double fontPoints(double designSize);
    static QFont systemFont(double designSize, QFont::Weight weight = QFont::Normal);
    static QFont thinkingFont();

    // True when the visible part reaches the end of the text (2 pt slack when it all fits,
    // 10 pt when scrolled).
    static bool isAtBottom(double contentHeight, double visibleTop, double visibleHeight);

    // Binds the rules to the transcript view and its "Jump to bottom ↓" button.
    ChatPresentation(QTextBrowser *transcript, QAbstractButton *jumpButton, QObject *parent = nullptr);

    QColor primaryTextColor() const;
    QTextCharFormat format(ChatStyledText::Font font) const;
    QTextCharFormat thinkingFormat() const;
    // A notice's text (muted italic) and its action (a link to `url`).
    QTextCharFormat noticeFormat() const;
    QTextCharFormat actionFormat(const QUrl &url) const;

    int length() const; // UTF-16 units
    const QTextDocument *document() const;
    QString plainText() const;

    void append(const QString &text);
    void appendFormatted(const QString &text, const QTextCharFormat &format);
    void replaceRange(int position, int length, const QString &text, const QTextCharFormat &format);
    void replaceRange(int position, int length, const ChatStyledText &styled);
    void removeRange(int position, int length);
    // Writes a line of the chat's own again in place, its "Dodav: " label styled as when appended.
    void rewrite(int position, int length, const QString &text, const QTextCharFormat &format);
    void insertStyled(int position, const ChatStyledText &styled);
    // A quiet line of the chat's own (an error), muted italic after a warning mark, with a link
    // `action` to `actionUrl` after it.
    void appendNotice(const QString &text, const QString &action, const QUrl &actionUrl);
    // Takes every line out of the transcript.
    void clear();
    // Every writer: remember whether at the bottom, write, follow the end if it was, update the button.
    void write(const std::function<void()> &change);
    // Gives the whole text the primary colour (after a light/dark switch).
    void recolor();

    bool isTranscriptAtBottom() const;
    void transcriptDidScroll();
    void jumpToBottom();

private:
    void styleRoleLabel(int position, const QString &written);
    void styleBlocks(int from, int to, ChatStyledText::Font kind);
    QPalette windowPalette() const;
    void scrollToEnd();
    void updateJumpButton();

    QPointer<QTextBrowser> m_transcript;
    QPointer<QAbstractButton> m_jumpButton;
};
