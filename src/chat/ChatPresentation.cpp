/*
 * Writes chat text into a QTextBrowser's document as formatted runs and keeps the view scrolled to
 * match. Helpers with no state derive text colours from the palette, fonts from design sizes, the
 * stage direction of a reply, and how much of a still-streaming reply can be shown without later
 * changing shape. Changes made through write() first note whether the view sat at the bottom and
 * whether a selection reaches the end. They then run the change, restore that selection and follow
 * the new end. Role labels and code-block lines carry user properties, so recolor can repaint them
 * when the palette changes. The jump button is shown only while the view is away from the bottom,
 * and this is rechecked after each write and each scroll.
 */
#include "chat/ChatPresentation.h"

#include "chat/ChatMarkdown.h"
#include "chat/SpeechBubbleView.h"
#include "widgets/Contrast.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Font = ChatStyledText::Font;

// Walks whole code points, so letters outside the Basic Multilingual Plane count; "…" gives false,
// "ok" gives true.
bool hasAlphanumeric(QStringView text) {
    for (char32_t c : text.toUcs4())
        if (QChar::isLetterOrNumber(c)) return true;
    return false;
}

// Marks what a transcript line was written as, for a later recolouring.
constexpr int roleProperty = QTextFormat::UserProperty + 1;      // on a role label's characters
constexpr int codeBlockProperty = QTextFormat::UserProperty + 2; // on a code block's lines
// The values start at 1 because intProperty gives 0 for a character without the property, so
// unlabelled text matches no role.
enum Role { user = 1, cat = 2 };

// These are the marks that open or close Markdown emphasis and code spans.
bool isEmphasisMark(QChar c) { return c == u'*' || c == u'_' || c == u'`'; }

// Where the first `[` of `text` that may still open a link is (else `text.size()`): a label
// becomes a link only once its `]` is followed by `(`, a target and `)`.
qsizetype openLinkStart(QStringView text) {
    // For "see [a](b) and [c", the first "[" at 4 closes at the ")" at 9, so the search resumes at
    // 10 and returns 15, the "[" with no "]". For "[a] b", the "]" is followed by a space, so no
    // link is open and the full size, 5, comes back. A "]" that is the last character returns its
    // "[", since "(" may still follow.
    qsizetype position = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'[', position);
        if (open < 0) return text.size();
        const qsizetype bracket = text.indexOf(u']', open + 1);
        if (bracket < 0 || bracket + 1 >= text.size()) return open;
        if (text[bracket + 1] != u'(') {
            position = bracket + 1;
            continue;
        }
        const qsizetype close = text.indexOf(u')', bracket + 2);
        if (close < 0) return open;
        position = close + 1;
    }
}

} // namespace

// ---- palette ----

bool ChatPanelPalette::isDark(const QPalette &palette) {
    // A window lighter than its text is not dark; one darker than its text is.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor ChatPanelPalette::primaryTextColor(bool dark) {
    // These are fixed near-white and near-black colours, not palette colours, with 0.84 and 0.82
    // alpha.
    return dark ? QColor::fromRgbF(0.96f, 0.96f, 0.96f, 0.84f) : QColor::fromRgbF(0.13f, 0.13f, 0.13f, 0.82f);
}

QList<QColor> ChatPanelPalette::textBackgrounds(const QPalette &palette) {
    // These are the backgrounds every derived text colour is checked against in
    // Contrast::readable: the bubble fill combined with black, then with white, then the Base
    // colour combined with the first.
    const QColor fill = SpeechBubbleView::fillColor(palette);
    return {Contrast::over(fill, Qt::black), Contrast::over(fill, Qt::white),
            Contrast::over(palette.color(QPalette::Base), Contrast::over(fill, Qt::black))};
}

// A theme's placeholder grey reads at about 3.9:1 on a light bubble: taken as far toward the
// text colour as 4.5:1 needs.
QColor ChatPanelPalette::secondaryLabelColor(const QPalette &palette) {
    return Contrast::readable(palette.color(QPalette::Active, QPalette::PlaceholderText), textBackgrounds(palette),
                              palette.color(QPalette::WindowText));
}

QColor ChatPanelPalette::linkColor(const QPalette &palette) {
    return Contrast::readable(palette.color(QPalette::Link), textBackgrounds(palette),
                              palette.color(QPalette::WindowText));
}

QColor ChatPanelPalette::accentColor(const QPalette &palette) {
    return Contrast::readable(palette.color(QPalette::Highlight), textBackgrounds(palette),
                              palette.color(QPalette::WindowText));
}

QColor ChatPanelPalette::codeBackground(const QPalette &palette) {
    // The window text colour at 9% alpha on a dark palette or 6% on a light one gives the code
    // block's shade.
    QColor shade = palette.color(QPalette::WindowText);
    shade.setAlphaF(isDark(palette) ? 0.09f : 0.06f);
    return Contrast::over(shade, Contrast::over(SpeechBubbleView::fillColor(palette), Qt::black));
}

// ---- styled text ----

ChatStyledText ChatStyledText::plain(const QString &text, Font font) {
    ChatStyledText styled;
    styled.text = text;
    // Empty text gets no runs, so inserting it writes nothing.
    if (!text.isEmpty()) styled.runs.append(Run{0, int(text.size()), Attributes{font, {}}});
    return styled;
}

// ---- pure rules ----

ChatPresentation::Message ChatPresentation::splitStageDirection(const QString &text) {
    // "*waves* Hi" gives stage "waves" and body "Hi". "*purrs*\n~\nHello" gives stage "purrs ~"
    // and body "Hello", because the first line after the direction has no letter or digit.
    // "**bold**" or "* *" (an empty stage) give no stage and the whole trimmed text as body.
    const QString t = text.trimmed();
    if (!t.startsWith(u'*') || t.startsWith(QLatin1String("**"))) return {std::nullopt, t};
    const qsizetype close = t.indexOf(u'*', 1);
    if (close < 0) return {std::nullopt, t};
    QString stage = t.mid(1, close - 1).trimmed();
    QString rest = t.mid(close + 1).trimmed();
    const qsizetype lineFeed = rest.indexOf(u'\n');
    if (lineFeed >= 0) {
        const QString first = ChatMarkdown::trimmedSpacesAndTabs(QStringView(rest).left(lineFeed));
        if (!first.isEmpty() && !hasAlphanumeric(first)) {
            stage += u' ' + first;
            rest = rest.mid(lineFeed + 1).trimmed();
        }
    } else if (!rest.isEmpty() && !hasAlphanumeric(rest)) {
        stage += u' ' + rest;
        rest.clear();
    }
    if (stage.isEmpty()) return {std::nullopt, t};
    return {stage, rest};
}

ChatStyledText ChatPresentation::renderedMarkdown(const QString &body) { return ChatMarkdown::rendered(body); }

// For a streamed "Done\n-", the last line "-" may still become a bullet, so only "Done\n" is
// rendered. For "Hi [x](ht", the text is cut at the open "[", and "Hi " is rendered.
QString ChatPresentation::settledText(const QString &streamed) {
    const QString t = streamed.trimmed();
    if (t.startsWith(u'*') && !t.startsWith(QLatin1String("**"))) {
        // Maybe a stage direction: nothing is body text until it closes and the line after it
        // shows whether it joins the direction (no letter or digit) or starts the body.
        const qsizetype close = t.indexOf(u'*', 1);
        // An unclosed "*" may still be a stage direction, so nothing shows yet.
        if (close < 0) return {};
        const QString rest = t.mid(close + 1).trimmed();
        // A closed direction followed on its line only by marks such as "…" may still grow, so
        // nothing shows yet.
        if (!rest.contains(u'\n') && !hasAlphanumeric(rest)) return {};
    }
    const QString body = splitStageDirection(t).body;
    qsizetype end = body.size();
    // Marks at the end may still pair up or grow ("_" into "__").
    while (end > 0 && isEmphasisMark(body[end - 1])) --end;
    // A link still being typed is cut at its "[", so its raw Markdown never flashes on screen.
    end = openLinkStart(QStringView(body).left(end));
    // A line holding only its indent, "-", "*" or ">" may still become a bullet or a quote.
    qsizetype lineStart = end;
    while (lineStart > 0 && !ChatMarkdown::isNewline(body[lineStart - 1])) --lineStart;
    const QString line = ChatMarkdown::trimmedSpacesAndTabs(QStringView(body).mid(lineStart, end - lineStart));
    // The cut also drops a trailing line that is blank.
    if (line.isEmpty() || line == u"-" || line == u"*" || line == u">") end = lineStart;
    return renderedMarkdown(body.left(end)).text;
}

// Schemes are compared in lower case; http and https links need a host, mailto links need a path,
// and any other scheme returns false.
bool ChatPresentation::isOpenableLink(const QUrl &url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool ChatPresentation::openLink(const QUrl &url) {
    if (!isOpenableLink(url)) return false;
    return QDesktopServices::openUrl(url);
}

double ChatPresentation::fontPoints(double designSize) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen or a positive dpi, 72 is used, which leaves the design size unchanged; at
    // 96 dpi, 14 becomes 10.5 points.
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 72.0;
    return designSize * 72.0 / dpi;
}

QFont ChatPresentation::systemFont(double designSize, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPointSizeF(fontPoints(designSize));
    f.setWeight(weight);
    // Italic is cleared, so only the italic kind turns it on, whatever the application font is.
    f.setItalic(false);
    return f;
}

QFont ChatPresentation::font(ChatStyledText::Font kind) {
    // Base, link and bold text use 14, code uses a 13 in the system's fixed-width font, and
    // headings use a demi-bold 17.
    QFont f = systemFont(14);
    switch (kind) {
    case ChatStyledText::Font::base:
    case ChatStyledText::Font::link:
        break;
    case ChatStyledText::Font::bold:
        f.setWeight(QFont::DemiBold);
        break;
    case ChatStyledText::Font::code:
    case ChatStyledText::Font::codeBlock:
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSizeF(fontPoints(13));
        break;
    case ChatStyledText::Font::italic:
        f.setItalic(true);
        break;
    case ChatStyledText::Font::heading:
        f = systemFont(17, QFont::DemiBold);
        break;
    }
    return f;
}

QFont ChatPresentation::thinkingFont() { return font(ChatStyledText::Font::italic); }

bool ChatPresentation::isAtBottom(double contentHeight, double visibleTop, double visibleHeight) {
    // Content within 2 px of the view's height counts as at the bottom; otherwise the view may be
    // up to 10 px short. For content 500 and a view 200 high, a top of 291 reaches 491 ≥ 490,
    // which is the bottom, while 289 is not.
    if (contentHeight <= visibleHeight + 2) return true;
    return visibleTop + visibleHeight >= contentHeight - 10;
}

// ---- the transcript ----

ChatPresentation::ChatPresentation(QTextBrowser *transcript, QAbstractButton *jumpButton, QObject *parent)
    : QObject(parent), m_transcript(transcript), m_jumpButton(jumpButton) {
    // Each scroll, by hand or by scrollToEnd, rechecks whether the jump button shows.
    if (m_transcript)
        connect(m_transcript->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { transcriptDidScroll(); });
}

QPalette ChatPresentation::windowPalette() const {
    // Without a transcript, the application palette stands in.
    return m_transcript ? m_transcript->window()->palette() : QApplication::palette();
}

QColor ChatPresentation::primaryTextColor() const {
    return ChatPanelPalette::primaryTextColor(ChatPanelPalette::isDark(windowPalette()));
}

QTextCharFormat ChatPresentation::format(ChatStyledText::Font kind) const {
    QTextCharFormat f;
    f.setFont(font(kind));
    if (kind == ChatStyledText::Font::link) {
        const QPalette palette = m_transcript ? m_transcript->palette() : QApplication::palette();
        f.setForeground(ChatPanelPalette::linkColor(palette));
    } else {
        f.setForeground(primaryTextColor());
    }
    return f;
}

QTextCharFormat ChatPresentation::thinkingFormat() const {
    QTextCharFormat f;
    f.setFont(thinkingFont());
    f.setForeground(
        ChatPanelPalette::secondaryLabelColor(m_transcript ? m_transcript->palette() : QApplication::palette()));
    return f;
}

int ChatPresentation::length() const {
    if (!m_transcript) return 0;
    // characterCount includes the document's final paragraph separator, so subtracting 1 gives the
    // end position; an empty document gives 0.
    return m_transcript->document()->characterCount() - 1;
}

const QTextDocument *ChatPresentation::document() const {
    return m_transcript ? m_transcript->document() : nullptr;
}

QString ChatPresentation::plainText() const { return m_transcript ? m_transcript->toPlainText() : QString(); }

void ChatPresentation::append(const QString &text) {
    // Goes through write, so the bottom-following and selection rules apply.
    write([&] { appendFormatted(text, format(ChatStyledText::Font::base)); });
}

void ChatPresentation::appendFormatted(const QString &text, const QTextCharFormat &format) {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    // New lines are plain paragraphs: the line after a heading or a code block does not take
    // on its look.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each new paragraph gets a fresh block format; "a\nb" inserts "a", a block break, then
        // "b", and empty lines only add blocks.
        if (i > 0) cursor.insertBlock(QTextBlockFormat(), format);
        if (!lines[i].isEmpty()) cursor.insertText(lines[i], format);
    }
    styleRoleLabel(start, text);
}

// The transcript's turns are written as lines that open with "You: " or "Dodav: ": a text
// written with such a label at its start (after a line break) gets the speaker's style.
void ChatPresentation::styleRoleLabel(int position, const QString &written) {
    // Only a label that begins a paragraph is styled. For "\nYou: hi" written at 40, the label
    // starts at 41 and its 4 characters cover "You:" without the space.
    const QStringView line = written.startsWith(u'\n') ? QStringView(written).mid(1) : QStringView(written);
    const int start = position + int(written.size() - line.size());
    Role role;
    qsizetype length = 0;
    if (line.startsWith(u"You: ")) {
        role = user;
        length = 4;
    } else if (line.startsWith(u"Dodav: ")) {
        role = cat;
        length = 6;
    } else {
        return;
    }
    QTextDocument *document = m_transcript->document();
    if (document->findBlock(start).position() != start) return;
    QTextCharFormat label;
    label.setFontWeight(QFont::DemiBold);
    // The user's label takes the accent colour; Dodav's takes the primary text colour.
    label.setForeground(role == user ? ChatPanelPalette::accentColor(windowPalette()) : primaryTextColor());
    // The tag lets recolor find the user's labels again.
    label.setProperty(roleProperty, int(role));
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(start + int(length), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(label);
}

void ChatPresentation::replaceRange(int position, int length, const QString &text, const QTextCharFormat &format) {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    // With length 0 this inserts at the position; otherwise the selected range is overwritten.
    cursor.insertText(text, format);
}

void ChatPresentation::rewrite(int position, int length, const QString &text, const QTextCharFormat &format) {
    replaceRange(position, length, text, format);
    styleRoleLabel(position, text);
}

void ChatPresentation::replaceRange(int position, int length, const ChatStyledText &styled) {
    // Removal and insertion start at the same position, so the new styled text takes the old
    // range's place.
    removeRange(position, length);
    insertStyled(position, styled);
}

void ChatPresentation::removeRange(int position, int length) {
    if (!m_transcript || length <= 0) return;
    QTextCursor cursor(m_transcript->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void ChatPresentation::insertStyled(int position, const ChatStyledText &styled) {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.setPosition(position);
    // A format per font, made once: a link-heavy reply has thousands of runs.
    std::array<std::optional<QTextCharFormat>, ChatStyledText::fontCount> formats;
    // One edit: the document lays itself out once, not after every run.
    cursor.beginEditBlock();
    for (const ChatStyledText::Run &run : styled.runs) {
        // Formats are indexed by the font's enum value, so each value must stay below fontCount.
        std::optional<QTextCharFormat> &made = formats[size_t(run.attributes.font)];
        if (!made) made = format(run.attributes.font);
        QTextCharFormat f = *made;
        if (!run.attributes.link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(run.attributes.link);
        }
        cursor.insertText(styled.text.mid(run.start, run.length), f);
    }
    // Block styling runs only after all runs are in, so that the run positions point at the
    // inserted text.
    for (const ChatStyledText::Run &run : styled.runs)
        if (run.attributes.font == Font::heading || run.attributes.font == Font::codeBlock)
            styleBlocks(position + run.start, position + run.start + run.length, run.attributes.font);
    cursor.endEditBlock();
}

// A heading's line stands apart by spacing; a code block's lines share a quiet background, with
// a little room above its first line and below its last.
void ChatPresentation::styleBlocks(int from, int to, ChatStyledText::Font kind) {
    QTextDocument *document = m_transcript->document();
    const QTextBlock first = document->findBlock(from);
    // The end is found at to − 1 so a range ending just after a line break does not reach into the
    // next block; clamping to from covers an empty range.
    const QTextBlock last = document->findBlock(std::max(from, to - 1));
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        QTextBlockFormat f;
        if (kind == Font::heading) {
            f.setTopMargin(6);
            f.setBottomMargin(2);
        } else {
            f.setBackground(ChatPanelPalette::codeBackground(windowPalette()));
            f.setProperty(codeBlockProperty, true);
            // Margins only on the first and last lines make the shared background read as one box.
            f.setTopMargin(block == first ? 4 : 0);
            f.setBottomMargin(block == last ? 4 : 0);
            f.setLeftMargin(0);
        }
        QTextCursor(block).setBlockFormat(f);
        if (block == last) break;
    }
}

QTextCharFormat ChatPresentation::noticeFormat() const {
    // The notice uses the secondary grey of the thinking line, in italic.
    QTextCharFormat quiet = thinkingFormat();
    quiet.setFontItalic(true);
    return quiet;
}

QTextCharFormat ChatPresentation::actionFormat(const QUrl &url) const {
    QTextCharFormat link = format(ChatStyledText::Font::link);
    link.setAnchor(true);
    link.setAnchorHref(url.toString());
    return link;
}

void ChatPresentation::appendNotice(const QString &text, const QString &action, const QUrl &actionUrl) {
    write([&] {
        // The warning, its action link and a closing line break in the base format are written as
        // one change, so text that follows the notice starts plain.
        appendFormatted(u'\n' + tr("⚠ %1").arg(text) + u' ', noticeFormat());
        appendFormatted(action, actionFormat(actionUrl));
        appendFormatted(QStringLiteral("\n"), format(ChatStyledText::Font::base));
    });
}

void ChatPresentation::clear() {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Resetting the format means the next text written does not inherit the look of removed text.
    cursor.setCharFormat(format(ChatStyledText::Font::base));
    // clear does not go through write, but an empty document is at the bottom, so the jump button
    // hides.
    updateJumpButton();
}

void ChatPresentation::write(const std::function<void()> &change) {
    if (!m_transcript) return;
    // Measured before the change, which may move the bottom.
    const bool wasAtBottom = isTranscriptAtBottom();
    // A selection that reaches the end would take in (and colour) whatever is written after it.
    QTextCursor selection = m_transcript->textCursor();
    // Only a selection reaching the end is saved and set back after the change.
    const bool keepSelection = selection.hasSelection() && selection.selectionEnd() >= length();
    const int anchor = selection.anchor();
    const int position = selection.position();
    change();
    if (keepSelection) {
        // Clamped in case the change shortened the document; an anchor at 120 in a document now
        // 100 long lands at 100.
        selection.setPosition(std::min(anchor, length()));
        selection.setPosition(std::min(position, length()), QTextCursor::KeepAnchor);
        m_transcript->setTextCursor(selection);
    }
    // The view follows new text only if the reader was already at the end; a reader scrolled up
    // keeps their place.
    if (wasAtBottom) scrollToEnd();
    updateJumpButton();
}

void ChatPresentation::recolor() {
    if (!m_transcript) return;
    QTextDocument *document = m_transcript->document();
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(primaryTextColor());
    // Every character first takes the primary colour; code lines and the user's labels then get
    // their own colours.
    cursor.mergeCharFormat(f);
    // What has a colour of its own takes the new palette's: the user's labels and code blocks.
    const QPalette palette = windowPalette();
    QTextCharFormat accent;
    accent.setForeground(ChatPanelPalette::accentColor(palette));
    QTextBlockFormat code;
    code.setBackground(ChatPanelPalette::codeBackground(palette));
    QList<QPair<int, int>> labels; // changed after the walk, which a change would disturb
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Code-block lines are found by the property styleBlocks set on them.
        if (block.blockFormat().boolProperty(codeBlockProperty)) QTextCursor(block).mergeBlockFormat(code);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().intProperty(roleProperty) == user)
                labels.append({it.fragment().position(), it.fragment().length()});
    }
    for (const auto &[position, length] : labels) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(accent);
    }
}

bool ChatPresentation::isTranscriptAtBottom() const {
    if (!m_transcript) return true;
    // Compares the laid-out height with the scroll bar's value and the viewport's height.
    const double contentHeight = m_transcript->document()->documentLayout()->documentSize().height();
    return isAtBottom(contentHeight, m_transcript->verticalScrollBar()->value(), m_transcript->viewport()->height());
}

void ChatPresentation::transcriptDidScroll() { updateJumpButton(); }

void ChatPresentation::jumpToBottom() {
    scrollToEnd();
    updateJumpButton();
}

void ChatPresentation::scrollToEnd() {
    if (!m_transcript) return;
    QScrollBar *bar = m_transcript->verticalScrollBar();
    // Scrolls to the scroll bar's maximum.
    bar->setValue(bar->maximum());
}

void ChatPresentation::updateJumpButton() {
    // Hidden when at the bottom, shown otherwise.
    if (m_jumpButton) m_jumpButton->setHidden(isTranscriptAtBottom());
}
