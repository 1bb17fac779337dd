#include "chat/ChatMarkdown.h"

#include <optional>
#include <vector>

namespace {

using ChatMarkdown::isNewline;
using ChatMarkdown::trimmedSpacesAndTabs;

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

// A line starting with '#' is a heading: its text without the marks, possibly empty.
std::optional<QString> headingText(const QString &trimmed) {
    if (!trimmed.startsWith(u'#')) return std::nullopt;
    qsizetype i = 0;
    while (i < trimmed.size() && (trimmed[i] == u'#' || trimmed[i] == u' ')) ++i;
    return trimmed.mid(i);
}

// "```" with an optional language name opens a code block; only a bare "```" closes it.
bool isOpeningFence(const QString &trimmed) {
    if (!trimmed.startsWith(QLatin1String("```"))) return false;
    for (QChar c : QStringView(trimmed).mid(3))
        if (!c.isLetterOrNumber() && !QStringView(u"_+#.-").contains(c)) return false;
    return true;
}

QString markdownLine(const QString &line) {
    const QString u = trimmedSpacesAndTabs(line);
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

// Where a bare web address starting at `start` ends (before `limit`), or `start` when there is
// none: a sentence's closing punctuation, and a ")" the address did not open, stay outside.
qsizetype addressEnd(const QString &text, qsizetype start, qsizetype limit) {
    if (start > 0 && text[start - 1].isLetterOrNumber()) return start;
    const QStringView rest = QStringView(text).mid(start, limit - start);
    qsizetype i = start;
    if (rest.startsWith(u"https://", Qt::CaseInsensitive))
        i += 8;
    else if (rest.startsWith(u"http://", Qt::CaseInsensitive))
        i += 7;
    else
        return start;
    qsizetype opened = 0, closed = 0;
    while (i < limit && !text[i].isSpace() && !QStringView(u"<>\"`").contains(text[i])) {
        if (text[i] == u'(') ++opened;
        if (text[i] == u')') ++closed;
        ++i;
    }
    while (i > start) {
        const QChar c = text[i - 1];
        if (c == u')' && closed > opened)
            --closed;
        else if (!QStringView(u".,;:!?'\"*_]}").contains(c))
            break;
        --i;
    }
    return ChatPresentation::isOpenableLink(QUrl(text.mid(start, i - start))) ? i : start;
}

// Bare http and https addresses in text that is not code or a link already become links.
ChatStyledText autolinked(ChatStyledText in) {
    if (!in.text.contains(QLatin1String("http"), Qt::CaseInsensitive)) return in;
    ChatStyledText out;
    out.text = std::move(in.text);
    for (const ChatStyledText::Run &run : in.runs) {
        const Font font = run.attributes.font;
        if (font == Font::code || font == Font::codeBlock || font == Font::link) {
            appendRun(out.runs, run.start, run.length, run.attributes);
            continue;
        }
        const qsizetype end = qsizetype(run.start) + run.length;
        qsizetype done = run.start;
        qsizetype at = run.start;
        while (true) {
            const qsizetype found = out.text.indexOf(QLatin1String("http"), at, Qt::CaseInsensitive);
            if (found < 0 || found >= end) break;
            const qsizetype stop = addressEnd(out.text, found, end);
            if (stop == found) {
                at = found + 4;
                continue;
            }
            appendRun(out.runs, int(done), int(found - done), run.attributes);
            appendRun(out.runs, int(found), int(stop - found), {Font::link, out.text.mid(found, stop - found)});
            done = at = stop;
        }
        appendRun(out.runs, int(done), int(end - done), run.attributes);
    }
    return out;
}

// Bold, italic, code spans and links within one stretch of prose.
ChatStyledText inlineStyled(const QString &text) {
    Marked marked;
    marked.text = text;
    marked.fonts.assign(size_t(marked.text.size()), Font::base);
    delimiterPass(marked, u"**", Font::bold);
    delimiterPass(marked, u"__", Font::bold);
    delimiterPass(marked, u"`", Font::code);
    delimiterPass(marked, u"*", Font::italic);
    return autolinked(linkPass(marked));
}

void appendStyled(ChatStyledText &to, const ChatStyledText &part) {
    const int shift = int(to.text.size());
    for (const ChatStyledText::Run &run : part.runs) appendRun(to.runs, run.start + shift, run.length, run.attributes);
    to.text += part.text;
}

} // namespace

bool ChatMarkdown::isNewline(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x0085) || c == QChar(0x2028) || c == QChar(0x2029) ||
           c == QChar(0x000B) || c == QChar(0x000C);
}

QString ChatMarkdown::trimmedSpacesAndTabs(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start).toString();
}

ChatStyledText ChatMarkdown::rendered(const QString &body) {
    // Blocks first: fenced code (verbatim, the fences dropped), headings (a line each) and the
    // prose between them. Inline styles never reach across a block; the blank lines that
    // surround a code block or a heading give way to its own spacing.
    struct Block {
        Font kind; // base for prose
        QStringList lines;
    };
    QList<Block> blocks;
    bool inCode = false;
    for (const QString &line : splitLines(body)) {
        const QString trimmed = trimmedSpacesAndTabs(line);
        if (inCode) {
            if (trimmed == QLatin1String("```"))
                inCode = false;
            else
                blocks.last().lines.append(line);
            continue;
        }
        if (isOpeningFence(trimmed)) {
            inCode = true;
            blocks.append({Font::codeBlock, {}});
            continue;
        }
        const std::optional<QString> heading = headingText(trimmed);
        if (heading && !heading->isEmpty()) {
            blocks.append({Font::heading, {*heading}});
            continue;
        }
        if (blocks.isEmpty() || blocks.last().kind != Font::base) blocks.append({Font::base, {}});
        blocks.last().lines.append(heading ? QString() : line);
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QStringList &lines = blocks[i].lines;
        if (blocks[i].kind != Font::base) continue;
        if (i > 0)
            while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
        if (i + 1 < blocks.size())
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    }
    blocks.removeIf([](const Block &block) { return block.lines.isEmpty() && block.kind != Font::base; });

    ChatStyledText out;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        if (block.kind == Font::base && block.lines.isEmpty()) continue;
        // A heading or code block that opens the reply starts on the line after "Dodav:".
        if (!out.text.isEmpty() || block.kind != Font::base)
            appendStyled(out, ChatStyledText::plain(QStringLiteral("\n")));
        if (block.kind == Font::codeBlock) {
            appendStyled(out, ChatStyledText::plain(block.lines.join(u'\n'), Font::codeBlock));
        } else if (block.kind == Font::heading) {
            ChatStyledText heading = inlineStyled(block.lines.first());
            for (ChatStyledText::Run &run : heading.runs)
                if (run.attributes.font != Font::code && run.attributes.font != Font::link)
                    run.attributes.font = Font::heading;
            appendStyled(out, heading);
        } else {
            QStringList lines = block.lines;
            for (QString &line : lines) line = markdownLine(line);
            appendStyled(out, inlineStyled(lines.join(u'\n')));
        }
    }
    // The first block left nothing but its line break: nothing to show.
    if (out.text == QStringLiteral("\n")) return {};
    return out;
}
