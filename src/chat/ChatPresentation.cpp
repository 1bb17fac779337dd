#include "chat/ChatPresentation.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool isNewline(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x0085) || c == QChar(0x2028) || c == QChar(0x2029) ||
           c == QChar(0x000B) || c == QChar(0x000C);
}

bool hasAlphanumeric(QStringView text) {
    for (char32_t c : text.toUcs4())
        if (QChar::isLetterOrNumber(c)) return true;
    return false;
}

QString trimmedSpacesAndTabs(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start).toString();
}

// Lines split at every newline character; a CR LF pair counts as one break.
QStringList splitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isNewline(text[i])) continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QString markdownLine(const QString &line) {
    const QString u = trimmedSpacesAndTabs(line);
    if (u.startsWith(u'#')) {
        qsizetype i = 0;
        while (i < u.size() && (u[i] == u'#' || u[i] == u' ')) ++i;
        return QStringLiteral("**") + u.mid(i) + QStringLiteral("**");
    }
    if (u.startsWith(QLatin1String("- ")) || u.startsWith(QLatin1String("* "))) return QStringLiteral("• ") + u.mid(2);
    if (u.startsWith(QLatin1String("> "))) return QStringLiteral("› ") + u.mid(2);
    return line;
}

using Font = ChatStyledText::Font;

// The text under rendering with one font per UTF-16 unit; links are added by the last pass.
struct Marked {
    QString text;
    std::vector<Font> fonts;
};

// One left-to-right sweep with the result of "take the first delimiter, pair it with the
// next one, delete both, start again": removing a pair never forms a new delimiter across
// the cut (the text before an opening delimiter and between a pair holds none), so the
// next search may continue after the closing one. Keeps long replies linear.
void delimiterPass(Marked &marked, QStringView delimiter, Font font) {
    const qsizetype k = delimiter.size();
    const QString &text = marked.text;
    if (text.indexOf(delimiter) < 0) return;
    Marked out;
    out.text.reserve(text.size());
    out.fonts.reserve(marked.fonts.size());
    const auto copy = [&](qsizetype from, qsizetype to) {
        out.text.append(QStringView(text).mid(from, to - from));
        out.fonts.insert(out.fonts.end(), marked.fonts.begin() + from, marked.fonts.begin() + to);
    };
    qsizetype position = 0;
    while (true) {
        const qsizetype open = text.indexOf(delimiter, position);
        if (open < 0) {
            copy(position, text.size());
            break;
        }
        const qsizetype close = text.indexOf(delimiter, open + k);
        copy(position, open);
        if (close < 0) { // unpaired: only the delimiter goes
            copy(open + k, text.size());
            break;
        }
        out.text.append(QStringView(text).mid(open + k, close - open - k));
        out.fonts.insert(out.fonts.end(), size_t(close - open - k), font);
        position = close + k;
    }
    marked = std::move(out);
}

// Appends a run, joining it to the last one when they look the same.
void appendRun(QList<ChatStyledText::Run> &runs, int start, int length, ChatStyledText::Attributes attributes) {
    if (length <= 0) return;
    if (!runs.isEmpty() && runs.last().attributes == attributes) {
        runs.last().length += length;
        return;
    }
    runs.append(ChatStyledText::Run{start, length, std::move(attributes)});
}

// The result of "replace the leftmost `[label](target)` at or after the last replacement with
// its label, styled as a link, and search again from there", in one sweep. A label runs from
// its `[` to the first `]` and a target from the `(` right after to the first `)`, so a match
// is decided at each `]`: its label starts at the leftmost `[` before it. The text still under
// search is the last label (no `]`, one style) followed by untouched input; each character
// enters that label at most once and is looked at a bounded number of times.
ChatStyledText linkPass(const Marked &marked) {
    const QString &in = marked.text;
    const qsizetype size = in.size();
    ChatStyledText out;
    out.text.reserve(size);
    QString carried; // the last label; its part before carriedStart is done
    qsizetype carriedStart = 0;
    QString carriedTarget;
    const auto emitCarried = [&](qsizetype end) {
        if (end <= carriedStart) return;
        appendRun(out.runs, int(out.text.size()), int(end - carriedStart), {Font::link, carriedTarget});
        out.text.append(QStringView(carried).mid(carriedStart, end - carriedStart));
        carriedStart = end;
    };
    const auto emitInput = [&](qsizetype from, qsizetype to) {
        const qsizetype shift = out.text.size() - from;
        out.text.append(QStringView(in).mid(from, to - from));
        const std::vector<Font> &fonts = marked.fonts;
        qsizetype start = from;
        for (qsizetype i = from + 1; i <= to; ++i) {
            if (i < to && fonts[size_t(i)] == fonts[size_t(start)]) continue;
            appendRun(out.runs, int(start + shift), int(i - start), {fonts[size_t(start)], {}});
            start = i;
        }
    };
    qsizetype position = 0;   // input not yet taken
    qsizetype nextClose = -1; // the first `)` from where it was last looked for; size when none
    while (true) {
        const qsizetype bracket = in.indexOf(u']', position);
        if (bracket < 0) break;
        qsizetype open = -1; // index into carried, or into the input when !inCarried
        bool inCarried = false;
        for (qsizetype i = carriedStart; i < carried.size() && open < 0; ++i)
            if (carried[i] == u'[') {
                open = i;
                inCarried = true;
            }
        if (open < 0) {
            const qsizetype found = QStringView(in).mid(position, bracket - position).indexOf(u'[');
            if (found >= 0) open = position + found;
        }
        const bool labelled =
            open >= 0 && (inCarried ? open + 1 < carried.size() || position < bracket : open + 1 < bracket);
        qsizetype close = -1;
        if (labelled && bracket + 1 < size && in[bracket + 1] == u'(') {
            if (nextClose < bracket + 2) {
                nextClose = in.indexOf(u')', bracket + 2);
                if (nextClose < 0) nextClose = size;
            }
            if (nextClose > bracket + 2 && nextClose < size) close = nextClose;
        }
        if (close < 0) { // nothing up to this bracket can become a link any more
            emitCarried(carried.size());
            emitInput(position, bracket + 1);
            position = bracket + 1;
            continue;
        }
        if (inCarried) {
            emitCarried(open);
            carriedStart = open + 1;
            carried.append(QStringView(in).mid(position, bracket - position));
        } else {
            emitCarried(carried.size());
            emitInput(position, open);
            carried = in.mid(open + 1, bracket - open - 1);
            carriedStart = 0;
        }
        carriedTarget = in.mid(bracket + 2, close - bracket - 2);
        position = close + 1;
    }
    emitCarried(carried.size());
    emitInput(position, size);
    return out;
}

bool isEmphasisMark(QChar c) { return c == u'*' || c == u'_' || c == u'`'; }

// Where the first `[` of `text` that may still open a link is (else `text.size()`): a label
// becomes a link only once its `]` is followed by `(`, a target and `)`.
qsizetype openLinkStart(QStringView text) {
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
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor ChatPanelPalette::primaryTextColor(bool dark) {
    return dark ? QColor::fromRgbF(0.96f, 0.96f, 0.96f, 0.84f) : QColor::fromRgbF(0.13f, 0.13f, 0.13f, 0.82f);
}

QColor ChatPanelPalette::secondaryLabelColor(const QPalette &palette) {
    return palette.color(QPalette::Active, QPalette::PlaceholderText);
}

QColor ChatPanelPalette::linkColor(const QPalette &palette) { return palette.color(QPalette::Link); }

// ---- styled text ----

ChatStyledText ChatStyledText::plain(const QString &text, Font font) {
    ChatStyledText styled;
    styled.text = text;
    if (!text.isEmpty()) styled.runs.append(Run{0, int(text.size()), Attributes{font, {}}});
    return styled;
}

// ---- pure rules ----

ChatPresentation::Message ChatPresentation::splitStageDirection(const QString &text) {
    const QString t = text.trimmed();
    if (!t.startsWith(u'*') || t.startsWith(QLatin1String("**"))) return {std::nullopt, t};
    const qsizetype close = t.indexOf(u'*', 1);
    if (close < 0) return {std::nullopt, t};
    QString stage = t.mid(1, close - 1).trimmed();
    QString rest = t.mid(close + 1).trimmed();
    const qsizetype lineFeed = rest.indexOf(u'\n');
    if (lineFeed >= 0) {
        const QString first = trimmedSpacesAndTabs(QStringView(rest).left(lineFeed));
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

ChatStyledText ChatPresentation::renderedMarkdown(const QString &body) {
    QStringList lines = splitLines(body);
    for (QString &line : lines) line = markdownLine(line);
    Marked marked;
    marked.text = lines.join(u'\n');
    marked.fonts.assign(size_t(marked.text.size()), Font::base);
    delimiterPass(marked, u"**", Font::bold);
    delimiterPass(marked, u"__", Font::bold);
    delimiterPass(marked, u"`", Font::code);
    delimiterPass(marked, u"*", Font::italic);
    return linkPass(marked);
}

QString ChatPresentation::settledText(const QString &streamed) {
    const QString t = streamed.trimmed();
    if (t.startsWith(u'*') && !t.startsWith(QLatin1String("**"))) {
        // Maybe a stage direction: nothing is body text until it closes and the line after it
        // shows whether it joins the direction (no letter or digit) or starts the body.
        const qsizetype close = t.indexOf(u'*', 1);
        if (close < 0) return {};
        const QString rest = t.mid(close + 1).trimmed();
        if (!rest.contains(u'\n') && !hasAlphanumeric(rest)) return {};
    }
    const QString body = splitStageDirection(t).body;
    qsizetype end = body.size();
    // Marks at the end may still pair up or grow ("_" into "__").
    while (end > 0 && isEmphasisMark(body[end - 1])) --end;
    end = openLinkStart(QStringView(body).left(end));
    // A line holding only its indent, "-", "*" or ">" may still become a bullet or a quote.
    qsizetype lineStart = end;
    while (lineStart > 0 && !isNewline(body[lineStart - 1])) --lineStart;
    const QString line = trimmedSpacesAndTabs(QStringView(body).mid(lineStart, end - lineStart));
    if (line.isEmpty() || line == u"-" || line == u"*" || line == u">") end = lineStart;
    return renderedMarkdown(body.left(end)).text;
}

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
    const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 72.0;
    return designSize * 72.0 / dpi;
}

QFont ChatPresentation::systemFont(double designSize, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPointSizeF(fontPoints(designSize));
    f.setWeight(weight);
    f.setItalic(false);
    return f;
}

QFont ChatPresentation::font(ChatStyledText::Font kind) {
    QFont f = systemFont(14);
    switch (kind) {
    case ChatStyledText::Font::base:
    case ChatStyledText::Font::link:
        break;
    case ChatStyledText::Font::bold:
        f.setWeight(QFont::DemiBold);
        break;
    case ChatStyledText::Font::code:
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSizeF(fontPoints(13));
        break;
    case ChatStyledText::Font::italic:
        f.setItalic(true);
        break;
    }
    return f;
}

QFont ChatPresentation::thinkingFont() { return font(ChatStyledText::Font::italic); }

bool ChatPresentation::isAtBottom(double contentHeight, double visibleTop, double visibleHeight) {
    if (contentHeight <= visibleHeight + 2) return true;
    return visibleTop + visibleHeight >= contentHeight - 10;
}

// ---- the transcript ----

ChatPresentation::ChatPresentation(QTextBrowser *transcript, QAbstractButton *jumpButton, QObject *parent)
    : QObject(parent), m_transcript(transcript), m_jumpButton(jumpButton) {
    if (m_transcript)
        connect(m_transcript->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { transcriptDidScroll(); });
}

QColor ChatPresentation::primaryTextColor() const {
    const QPalette palette = m_transcript ? m_transcript->window()->palette() : QApplication::palette();
    return ChatPanelPalette::primaryTextColor(ChatPanelPalette::isDark(palette));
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
    return m_transcript->document()->characterCount() - 1;
}

QString ChatPresentation::plainText() const { return m_transcript ? m_transcript->toPlainText() : QString(); }

void ChatPresentation::append(const QString &text) {
    write([&] { appendFormatted(text, format(ChatStyledText::Font::base)); });
}

void ChatPresentation::appendFormatted(const QString &text, const QTextCharFormat &format) {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

void ChatPresentation::replaceRange(int position, int length, const QString &text, const QTextCharFormat &format) {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
}

void ChatPresentation::replaceRange(int position, int length, const ChatStyledText &styled) {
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
    std::array<std::optional<QTextCharFormat>, 5> formats;
    // One edit: the document lays itself out once, not after every run.
    cursor.beginEditBlock();
    for (const ChatStyledText::Run &run : styled.runs) {
        std::optional<QTextCharFormat> &made = formats[size_t(run.attributes.font)];
        if (!made) made = format(run.attributes.font);
        QTextCharFormat f = *made;
        if (!run.attributes.link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(run.attributes.link);
        }
        cursor.insertText(styled.text.mid(run.start, run.length), f);
    }
    cursor.endEditBlock();
}

void ChatPresentation::write(const std::function<void()> &change) {
    if (!m_transcript) return;
    const bool wasAtBottom = isTranscriptAtBottom();
    change();
    if (wasAtBottom) scrollToEnd();
    updateJumpButton();
}

void ChatPresentation::recolor() {
    if (!m_transcript) return;
    QTextCursor cursor(m_transcript->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(primaryTextColor());
    cursor.mergeCharFormat(f);
}

bool ChatPresentation::isTranscriptAtBottom() const {
    if (!m_transcript) return true;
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
    bar->setValue(bar->maximum());
}

void ChatPresentation::updateJumpButton() {
    if (m_jumpButton) m_jumpButton->setHidden(isTranscriptAtBottom());
}
