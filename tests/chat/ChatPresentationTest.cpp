/*
 * Tests the chat transcript's text pipeline: a reply is split into an optional leading stage
 * direction and a body, and the body is rendered from a Markdown subset into plain text plus
 * styled runs. Those runs are then inserted into a QTextBrowser, whose colours follow the palette
 * through recolor(). The tests also check which link targets may open, when the view counts as
 * scrolled to the bottom, when the jump button shows, and which prefix of a still-streaming reply
 * is settled enough to type. The helpers in the anonymous namespace reduce a rendered result to
 * comparable spans and check that its runs tile the text.
 */
#include "chat/ChatPresentation.h"
#include "support/Palettes.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <gtest/gtest.h>

using Font = ChatStyledText::Font;

namespace {

// One styled stretch as the tests compare it. The link defaults to empty, so rows without a link
// can leave it out.
struct Span {
    QString text;
    Font font;
    QString link = {};
};

// The styled runs other than plain base text, as (text, font, link).
QList<Span> marked(const ChatStyledText &styled) {
    // Each span's text is cut from the rendered text by its run's start and length, so the
    // expected spans in a row are listed in run order.
    QList<Span> spans;
    for (const auto &run : styled.runs)
        if (run.attributes.font != Font::base || !run.attributes.link.isEmpty())
            spans.append({styled.text.mid(run.start, run.length), run.attributes.font, run.attributes.link});
    return spans;
}

// Runs in order, none empty, neighbours different, covering the text exactly.
bool runsCoverText(const ChatStyledText &styled) {
    // covered marks where the next run must begin, so a gap, an overlap or a zero-length run fails
    // at once. Worked example: for "a **b** c" the runs are "a " base, "b" bold and " c" base,
    // starting at 0, 2 and 3, and covered ends at 5, the text's size.
    int covered = 0;
    for (int i = 0; i < styled.runs.size(); ++i) {
        const ChatStyledText::Run &run = styled.runs[i];
        if (run.start != covered || run.length <= 0) return false;
        if (i > 0 && styled.runs[i - 1].attributes == run.attributes) return false;
        covered += run.length;
    }
    return covered == styled.text.size();
}

// Sums the lengths of the link-font runs, so the hostile rows can check how much text became links
// without listing every run.
qsizetype linkCharacters(const ChatStyledText &styled) {
    qsizetype count = 0;
    for (const auto &run : styled.runs)
        if (run.attributes.font == Font::link) count += run.length;
    return count;
}

} // namespace

// A stage direction is a single-star span that opens the reply, and letterless text after it on
// the same line, like ✨, joins it. Letters after it, on that line or the next, start the body.
// Double stars, an unclosed star or a blank "* *" leave the whole input as body, and a plain reply
// is only trimmed.
TEST(ChatPresentation, SplitsStageDirections) {
    struct Row {
        QString input;
        std::optional<QString> stage;
        QString body;
    };
    const QList<Row> rows = {
        {QStringLiteral("*purrs*\nHello"), QStringLiteral("purrs"), QStringLiteral("Hello")},
        {QStringLiteral("*purrs* ✨\nHello"), QStringLiteral("purrs ✨"), QStringLiteral("Hello")},
        {QStringLiteral("*purrs* hi"), QStringLiteral("purrs"), QStringLiteral("hi")},
        {QStringLiteral("  *stretches*  ✨ "), QStringLiteral("stretches ✨"), QString()},
        {QStringLiteral("*purrs* hi\nthere"), QStringLiteral("purrs"), QStringLiteral("hi\nthere")},
        {QStringLiteral("**Bold** start"), std::nullopt, QStringLiteral("**Bold** start")},
        {QStringLiteral("*unclosed"), std::nullopt, QStringLiteral("*unclosed")},
        {QStringLiteral("**"), std::nullopt, QStringLiteral("**")},
        {QStringLiteral("* *"), std::nullopt, QStringLiteral("* *")},
        {QStringLiteral("\n Plain reply \n"), std::nullopt, QStringLiteral("Plain reply")},
    };
    for (const Row &row : rows) {
        const auto message = ChatPresentation::splitStageDirection(row.input);
        EXPECT_EQ(message.stageDirection, row.stage) << row.input.toStdString();
        EXPECT_EQ(message.body, row.body) << row.input.toStdString();
    }
}

// Marks that find no partner are dropped rather than shown: "a ** b" keeps both spaces around the
// lost "**", and "a **b** c **d" bolds only b. Nested links take the innermost label and the
// outermost target. A target ends at its first ")", so "[a](b(c)d)" links "a" to "b(c" and leaves
// "d)" plain. A heading gains a leading newline so that it starts a line of its own.
TEST(ChatPresentation, RendersTheMarkdownSubset) {
    struct Row {
        QString input;
        QString text;
        QList<Span> spans;
    };
    const QList<Row> rows = {
        {QStringLiteral("# Title"), QStringLiteral("\nTitle"), {{QStringLiteral("Title"), Font::heading}}},
        {QStringLiteral("### "), QString(), {}},
        {QStringLiteral("- a"), QStringLiteral("• a"), {}},
        {QStringLiteral("* a"), QStringLiteral("• a"), {}},
        {QStringLiteral("> q"), QStringLiteral("› q"), {}},
        {QStringLiteral("  -x"), QStringLiteral("  -x"), {}},
        {QStringLiteral("  - indented"), QStringLiteral("• indented"), {}},
        {QStringLiteral("a **b** c"), QStringLiteral("a b c"), {{QStringLiteral("b"), Font::bold}}},
        {QStringLiteral("a __b__ c"), QStringLiteral("a b c"), {{QStringLiteral("b"), Font::bold}}},
        {QStringLiteral("a ** b"), QStringLiteral("a  b"), {}},
        {QStringLiteral("a **b** c **d"), QStringLiteral("a b c d"), {{QStringLiteral("b"), Font::bold}}},
        {QStringLiteral("***a**"), QStringLiteral("a"), {{QStringLiteral("a"), Font::bold}}},
        {QStringLiteral("****"), QString(), {}},
        {QStringLiteral("2 * 3 * 4"), QStringLiteral("2  3  4"), {{QStringLiteral(" 3 "), Font::italic}}},
        {QStringLiteral("lone * star"), QStringLiteral("lone  star"), {}},
        {QStringLiteral("`x`"), QStringLiteral("x"), {{QStringLiteral("x"), Font::code}}},
        {QStringLiteral("``"), QString(), {}},
        {QStringLiteral("**a\nb**"), QStringLiteral("a\nb"), {{QStringLiteral("a\nb"), Font::bold}}},
        // The italic run inside bold replaces the font: plain italic, not bold italic.
        {QStringLiteral("**a *b* c**"),
         QStringLiteral("a b c"),
         {{QStringLiteral("a "), Font::bold}, {QStringLiteral("b"), Font::italic}, {QStringLiteral(" c"), Font::bold}}},
        {QStringLiteral("one\r\ntwo\u2028three"), QStringLiteral("one\ntwo\nthree"), {}},
        {QStringLiteral("[docs](notes/page)"),
         QStringLiteral("docs"),
         {{QStringLiteral("docs"), Font::link, QStringLiteral("notes/page")}}},
        {QStringLiteral("[[a](b)](c)"), QStringLiteral("a"), {{QStringLiteral("a"), Font::link, QStringLiteral("c")}}},
        {QStringLiteral("see [**x**](https://e.org) now"),
         QStringLiteral("see x now"),
         {{QStringLiteral("x"), Font::link, QStringLiteral("https://e.org")}}},
        {QStringLiteral("[[[a](b)](c)](d)"),
         QStringLiteral("a"),
         {{QStringLiteral("a"), Font::link, QStringLiteral("d")}}},
        // A label may end in "(": the link it makes never joins one before it.
        {QStringLiteral("[x][(y](z))"),
         QStringLiteral("[x](y)"),
         {{QStringLiteral("(y"), Font::link, QStringLiteral("z")}}},
        {QStringLiteral("[a] (b) [](c) [d](e"), QStringLiteral("[a] (b) [](c) [d](e"), {}},
        {QStringLiteral("[a[b](c)"), QStringLiteral("a[b"), {{QStringLiteral("a[b"), Font::link, QStringLiteral("c")}}},
        {QStringLiteral("[a](b(c)d)"),
         QStringLiteral("ad)"),
         {{QStringLiteral("a"), Font::link, QStringLiteral("b(c")}}},
        {QStringLiteral("**a **b"), QStringLiteral("a b"), {{QStringLiteral("a "), Font::bold}}},
    };
    for (const Row &row : rows) {
        const ChatStyledText styled = ChatPresentation::renderedMarkdown(row.input);
        EXPECT_EQ(styled.text, row.text) << row.input.toStdString();
        ASSERT_TRUE(runsCoverText(styled)) << row.input.toStdString();
        const QList<Span> spans = marked(styled);
        // ASSERT_EQ on the count leaves the test before the index loop below could read past
        // either list, but it also skips every later row.
        ASSERT_EQ(spans.size(), row.spans.size()) << row.input.toStdString();
        for (int i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, row.spans[i].text) << row.input.toStdString();
            EXPECT_EQ(spans[i].font, row.spans[i].font) << row.input.toStdString();
            EXPECT_EQ(spans[i].link, row.spans[i].link) << row.input.toStdString();
        }
    }
}

// Blank lines beside a heading or a fence are dropped, and code-block text keeps its Markdown
// marks verbatim. An unclosed fence still renders what follows as code, while "``` not a fence"
// only loses its backticks. Bare addresses become links only with an http or https scheme in any
// letter case. Trailing sentence punctuation and an unpaired ")" stay outside the link, but a
// balanced "(film)" stays inside, and text in backticks is code rather than a link.
TEST(ChatPresentation, RendersHeadingsCodeBlocksAndBareAddresses) {
    struct Row {
        QString input;
        QString text;
        QList<Span> spans;
    };
    const QString code = QStringLiteral("ls  **x** [a](b)\n\ncd /");
    const QList<Row> rows = {
        // Headings: a line of their own, also when they open the reply; the blank lines around
        // give way to the heading's own spacing.
        {QStringLiteral("Intro\n\n## Steps\n\nDo it"),
         QStringLiteral("Intro\nSteps\nDo it"),
         {{QStringLiteral("Steps"), Font::heading}}},
        {QStringLiteral("# **Summary**\nok"),
         QStringLiteral("\nSummary\nok"),
         {{QStringLiteral("Summary"), Font::heading}}},
        // Code blocks: verbatim, without their fences or the blank lines around them.
        {QStringLiteral("Run:\n\n```sh\n") + code + QStringLiteral("\n```\n\nDone"),
         QStringLiteral("Run:\n") + code + QStringLiteral("\nDone"),
         {{code, Font::codeBlock}}},
        {QStringLiteral("```\nstill coming"),
         QStringLiteral("\nstill coming"),
         {{QStringLiteral("still coming"), Font::codeBlock}}},
        {QStringLiteral("``` not a fence"), QStringLiteral(" not a fence"), {}},
        // Bare web addresses: punctuation that ends the sentence stays outside.
        {QStringLiteral("See https://e.org/a?b=c."),
         QStringLiteral("See https://e.org/a?b=c."),
         {{QStringLiteral("https://e.org/a?b=c"), Font::link, QStringLiteral("https://e.org/a?b=c")}}},
        {QStringLiteral("(at https://e.org/x), then HTTP://w.org/Cat_(film)!"),
         QStringLiteral("(at https://e.org/x), then HTTP://w.org/Cat_(film)!"),
         {{QStringLiteral("https://e.org/x"), Font::link, QStringLiteral("https://e.org/x")},
          {QStringLiteral("HTTP://w.org/Cat_(film)"), Font::link, QStringLiteral("HTTP://w.org/Cat_(film)")}}},
        {QStringLiteral("**https://e.org**"),
         QStringLiteral("https://e.org"),
         {{QStringLiteral("https://e.org"), Font::link, QStringLiteral("https://e.org")}}},
        {QStringLiteral("[site](https://a.org) https://b.org"),
         QStringLiteral("site https://b.org"),
         {{QStringLiteral("site"), Font::link, QStringLiteral("https://a.org")},
          {QStringLiteral("https://b.org"), Font::link, QStringLiteral("https://b.org")}}},
        // Nothing else becomes a link.
        {QStringLiteral("ftp://e.org file:///etc javascript:alert(1) mailto:a@b.org https:// xhttps://e.org"),
         QStringLiteral("ftp://e.org file:///etc javascript:alert(1) mailto:a@b.org https:// xhttps://e.org"),
         {}},
        {QStringLiteral("`https://e.org`"),
         QStringLiteral("https://e.org"),
         {{QStringLiteral("https://e.org"), Font::code}}},
    };
    for (const Row &row : rows) {
        // SCOPED_TRACE tags every failure in this row with its input, so the checks below need no
        // message of their own.
        SCOPED_TRACE(row.input.toStdString());
        const ChatStyledText styled = ChatPresentation::renderedMarkdown(row.input);
        EXPECT_EQ(styled.text, row.text);
        ASSERT_TRUE(runsCoverText(styled));
        const QList<Span> spans = marked(styled);
        ASSERT_EQ(spans.size(), row.spans.size());
        for (int i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, row.spans[i].text);
            EXPECT_EQ(spans[i].font, row.spans[i].font);
            EXPECT_EQ(spans[i].link, row.spans[i].link);
        }
    }
}

// Builds a transcript in the order the panel would: speaker labels are appended as plain text,
// then the reply is rendered and inserted at the end inside write(). The fences vanish from the
// plain text, which leaves "make" as a block of its own.
TEST(ChatPresentation, TurnsHeadingsAndCodeBlocksEachHaveTheirLook) {
    QTextBrowser transcript;
    QPushButton jump;
    transcript.setPalette(lightPalette());
    ChatPresentation presentation(&transcript, &jump);
    presentation.append(QStringLiteral("\nYou: hello\n"));
    presentation.append(QStringLiteral("\nDodav: "));
    // start is the document length just after the label, where the rendered reply is inserted.
    const int start = presentation.length();
    presentation.write([&] {
        presentation.insertStyled(
            start, ChatPresentation::renderedMarkdown(QStringLiteral("# Plan\nfirst\n```\nmake\n```\nthen")));
    });
    presentation.append(QStringLiteral("\n"));
    EXPECT_EQ(presentation.plainText(), QStringLiteral("\nYou: hello\n\nDodav: \nPlan\nfirst\nmake\nthen\n"));

    QTextDocument *document = transcript.document();
    // The cursor is set one past the start of the found text because a cursor reports the format
    // of the character before it. This makes it read the first character of that text.
    const auto at = [&](const QString &text) {
        QTextCursor cursor(document);
        cursor.setPosition(int(presentation.plainText().indexOf(text)) + 1);
        return cursor;
    };
    const QTextCharFormat you = at(QStringLiteral("You:")).charFormat();
    const QTextCharFormat dodav = at(QStringLiteral("Dodav:")).charFormat();
    const QTextCharFormat said = at(QStringLiteral("hello")).charFormat();
    EXPECT_EQ(you.fontWeight(), QFont::DemiBold);
    EXPECT_EQ(dodav.fontWeight(), QFont::DemiBold);
    EXPECT_NE(said.fontWeight(), QFont::DemiBold);
    // The user's label takes the palette's accent colour, which the speaker's label does not
    // share.
    EXPECT_EQ(you.foreground().color(), ChatPanelPalette::accentColor(lightPalette()));
    EXPECT_NE(you.foreground().color(), dodav.foreground().color());

    // The heading: larger, with room above, on the line after "Dodav:".
    const QTextCursor heading = at(QStringLiteral("Plan"));
    EXPECT_GT(heading.charFormat().font().pointSizeF(), at(QStringLiteral("first")).charFormat().font().pointSizeF());
    EXPECT_GT(heading.blockFormat().topMargin(), 0);
    EXPECT_EQ(heading.block().text(), QStringLiteral("Plan"));
    // The code block: monospace on a quiet background; the line after it is plain again.
    const QTextCursor block = at(QStringLiteral("make"));
    EXPECT_EQ(block.block().text(), QStringLiteral("make"));
    EXPECT_EQ(block.charFormat().font().family(), ChatPresentation::font(Font::code).family());
    EXPECT_EQ(block.blockFormat().background().color(), ChatPanelPalette::codeBackground(lightPalette()));
    EXPECT_EQ(at(QStringLiteral("then")).blockFormat().background().style(), Qt::NoBrush);
    // The last block is checked as well, so the newline appended after the reply does not inherit
    // the code block's background.
    EXPECT_EQ(document->lastBlock().blockFormat().background().style(), Qt::NoBrush);

    // A dark palette recolours the user's label and the code block's background.
    transcript.setPalette(darkPalette());
    // After the palette change, an explicit recolor() re-applies the accent and code-background
    // colours to text already in the document.
    presentation.recolor();
    EXPECT_EQ(at(QStringLiteral("You:")).charFormat().foreground().color(),
              ChatPanelPalette::accentColor(darkPalette()));
    EXPECT_EQ(at(QStringLiteral("make")).blockFormat().background().color(),
              ChatPanelPalette::codeBackground(darkPalette()));
}

TEST(ChatPresentation, HostileRepliesRenderInOneSweep) {
    struct Row {
        QString input;
        QString text;
        qsizetype linkCharacters;
    };
    // n appears alone, where every bracket stays literal. It also opens 100,000 nested links, of
    // which only the innermost label "a" survives, with one link character.
    const QString n = QStringLiteral("[").repeated(100'000);
    const QList<Row> rows = {
        {QStringLiteral("[a](b)").repeated(40'000), QStringLiteral("a").repeated(40'000), 40'000},
        {n, n, 0},
        {n + QStringLiteral("a") + QStringLiteral("](b)").repeated(100'000), QStringLiteral("a"), 1},
        {QStringLiteral("**a").repeated(100'001), QStringLiteral("a").repeated(100'001), 0},
        {QStringLiteral("`").repeated(100'001) + QStringLiteral("x"), QStringLiteral("x"), 0},
        {QStringLiteral("[a](").repeated(50'000), QStringLiteral("[a](").repeated(50'000), 0},
        {n + QStringLiteral("**").repeated(100'000), n, 0},
        {QStringLiteral("https://e.org/") + QStringLiteral(")").repeated(100'000),
         QStringLiteral("https://e.org/") + QStringLiteral(")").repeated(100'000), 14},
        {QStringLiteral("http").repeated(100'000), QStringLiteral("http").repeated(100'000), 0},
    };
    QTextBrowser transcript;
    QPushButton jump;
    ChatPresentation presentation(&transcript, &jump);
    for (const Row &row : rows) {
        QElapsedTimer timer;
        timer.start();
        const ChatStyledText styled = ChatPresentation::renderedMarkdown(row.input);
        // The insertion is timed too, so a document build that stalls on very many runs fails just
        // as slow parsing would.
        presentation.write([&] { presentation.insertStyled(presentation.length(), styled); });
        EXPECT_LT(timer.elapsed(), 20'000) << row.input.left(12).toStdString(); // a hang, not a speed figure
        EXPECT_EQ(styled.text, row.text) << row.input.left(12).toStdString();
        ASSERT_TRUE(runsCoverText(styled)) << row.input.left(12).toStdString();
        EXPECT_EQ(linkCharacters(styled), row.linkCharacters) << row.input.left(12).toStdString();
        EXPECT_EQ(presentation.plainText(), row.text) << row.input.left(12).toStdString();
        // Clearing the transcript keeps each row's plainText comparison limited to its own
        // insertion. The final write below checks that the same presentation still works after all
        // of them.
        transcript.clear();
    }
    // The next reply shows as usual.
    presentation.write(
        [&] { presentation.insertStyled(0, ChatPresentation::renderedMarkdown(QStringLiteral("**ok** [x](y)"))); });
    EXPECT_EQ(presentation.plainText(), QStringLiteral("ok x"));
}

// Only http and https with a host, and mailto with an address, count as openable, in any scheme
// case. Relative paths, file, javascript and custom schemes are refused, and openLink reports
// false for a refused target.
TEST(ChatPresentation, OpensOnlyWebAndMailLinks) {
    struct Row {
        const char *target;
        bool openable;
    };
    const Row rows[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:cat@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"notes/page", false},
        {"x-custom://launch", false},
        {"https://", false},
        {"mailto:", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ChatPresentation::isOpenableLink(QUrl(QString::fromUtf8(row.target))), row.openable) << row.target;
    EXPECT_FALSE(ChatPresentation::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
}

// The rows match a distance of content minus top minus visible: 500−389−100 = 11 is past the 10
// allowed, 101−0−98 = 3 is within it, and 120−0−98 = 22 is not.
TEST(ChatPresentation, BottomRuleHasItsTolerances) {
    struct Row {
        double content, top, visible;
        bool atBottom;
    };
    const Row rows[] = {
        {100, 0, 98, true},                            // fits within 2
        {101, 0, 98, true},                            // over the slack but within 10 of the end
        {120, 0, 98, false},    {500, 392, 100, true}, // 8 from the end
        {500, 389, 100, false},                        // 11 from the end
        {500, 400, 100, true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ChatPresentation::isAtBottom(row.content, row.top, row.visible), row.atBottom)
            << row.content << " " << row.top << " " << row.visible;
}

// Forty lines overflow the 300×120 view, so the scroll bar has range. Appending while at the
// bottom keeps the bar at its maximum and the jump button hidden.
TEST(ChatPresentation, AppendingFollowsTheEndOnlyWhenAtTheBottom) {
    QTextBrowser transcript;
    QPushButton jump;
    transcript.resize(300, 120);
    ChatPresentation presentation(&transcript, &jump);
    transcript.show();
    // Hidden from the start, so the checks below see only what scrolling and appending change.
    jump.setHidden(true);

    for (int i = 0; i < 40; ++i) presentation.append(QStringLiteral("line %1\n").arg(i));
    QScrollBar *bar = transcript.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(jump.isHidden());

    // Moving the bar alone shows the jump button, so the button reacts to scrolling and not only
    // to appends.
    bar->setValue(0); // the user scrolls up to read
    EXPECT_FALSE(jump.isHidden());
    presentation.append(QStringLiteral("more\n"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(jump.isHidden());

    presentation.jumpToBottom();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(jump.isHidden());
}

// The label is 7 characters long, so start is 7. Position start+1 follows the "h" of the bold
// "hi", and start+4 follows the "x" of the link, because a cursor takes the format of the
// character before it.
TEST(ChatPresentation, InsertsStyledRunsWithLinksAndRecolours) {
    QTextBrowser transcript;
    QPushButton jump;
    ChatPresentation presentation(&transcript, &jump);
    presentation.append(QStringLiteral("Dodav: "));
    const int start = presentation.length();
    presentation.write([&] {
        presentation.insertStyled(start,
                                  ChatPresentation::renderedMarkdown(QStringLiteral("**hi** [x](https://e.org)")));
    });
    EXPECT_EQ(presentation.plainText(), QStringLiteral("Dodav: hi x"));

    QTextCursor cursor(transcript.document());
    cursor.setPosition(start + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::DemiBold);
    cursor.setPosition(start + 4);
    EXPECT_TRUE(cursor.charFormat().isAnchor());
    EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("https://e.org"));

    presentation.recolor();
    // After recolor(), the label, the bold text and the link text all use the primary text colour,
    // the link included.
    for (int position : {1, start + 1, start + 4}) {
        cursor.setPosition(position);
        EXPECT_EQ(cursor.charFormat().foreground().color(), presentation.primaryTextColor()) << position;
    }
}

// What of a streamed reply may be typed: never anything its final rendering lacks.
TEST(ChatPresentationSettled, HoldsBackWhatLaterTextCanChange) {
    // Held-back text is cut, never rewritten. A pending heading still yields its leading newline,
    // and a pending link keeps the text before "[", so whatever is typed already has its final
    // shape.
    const struct {
        const char16_t *streamed;
        const char16_t *settled;
    } rows[] = {
        {u"*", u""},                 // bold or a stage direction
        {u"*pur", u""},              // an open stage direction
        {u"*purrs*", u""},           // the line after it may still join it
        {u"*purrs* ✨", u""},         // still no letter: it may join
        {u"*purrs* ✨\nHel", u"Hel"}, // the next line starts the body
        {u"*purrs* Hel", u"Hel"},
        {u"**Hi", u"Hi"},  // bold, open or not, loses its marks
        {u"Hi *", u"Hi "}, // a mark at the end may pair up
        {u"Hi *there*", u"Hi there"},
        {u"snake_", u"snake"},  // "_" may become "__"
        {u"# Ti", u"\nTi"},     // a heading loses its "#" and starts on a line of its own
        {u"See [the", u"See "}, // may become a link
        {u"See [the docs](htt", u"See "},
        {u"See [the docs](https://x.org) now", u"See the docs now"},
        {u"a [b] c", u"a [b] c"}, // a bracket that cannot be a link any more
        {u"One\n-", u"One\n"},    // a bullet or text?
        {u"One\n- ", u"One\n"},
        {u"One\n- two", u"One\n• two"},
        {u"One\n  ", u"One"},
        {u"One\n>", u"One\n"},
        {u"Hello wor", u"Hello wor"},
    };
    for (const auto &row : rows) {
        const QString streamed = QString::fromUtf16(row.streamed);
        EXPECT_EQ(ChatPresentation::settledText(streamed), QString::fromUtf16(row.settled)) << streamed.toStdString();
    }
}

// Cut anywhere, a reply's settled start is where its final rendering begins.
TEST(ChatPresentationSettled, EveryCutIsAPrefixOfTheFinalText) {
    // The replies mix every construct the settled rule holds back, including a stage direction
    // followed by a letterless line, unpaired marks, a broken link and CR LF line ends.
    const QStringList replies = {
        QStringLiteral("*purrs* Hello **there**, friend."),
        QStringLiteral("*stretches*\n✨\n# Plan\n- one `code`\n> quoted __word__\nSee [docs](https://x.org) and [x] y."),
        QStringLiteral("**Bold** start, *soft* end_ with snake_case and a [broken](link"),
        QStringLiteral("* not a stage\n* item *two*"),
        QStringLiteral("Lines\r\n  indented\n\n- last"),
    };
    for (const QString &reply : replies) {
        // The reference is the body left after the stage direction is split off, rendered in full.
        const QString final =
            ChatPresentation::renderedMarkdown(ChatPresentation::splitStageDirection(reply).body).text;
        // Cuts run from 0 up to the full length inclusive, so both the empty prefix and the
        // complete reply are checked. A cut may also fall inside a mark, a link or a CR LF pair.
        for (qsizetype cut = 0; cut <= reply.size(); ++cut) {
            const QString settled = ChatPresentation::settledText(reply.left(cut));
            EXPECT_TRUE(final.startsWith(settled))
                << reply.left(cut).toStdString() << " -> " << settled.toStdString() << " / " << final.toStdString();
        }
    }
}
