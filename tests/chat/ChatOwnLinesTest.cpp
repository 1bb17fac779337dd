// The chat's own lines are written again in place when their words change (a new language);
// everything around them, what the user and the model wrote, stays as it was.

#include "chat/ChatOwnLines.h"
#include "chat/ChatPresentation.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The text of the transcript's link to `href`, empty when there is none.
QString linkText(const QTextDocument &document, const QString &href) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) text += it.fragment().text();
    return text;
}

TEST(ChatOwnLines, RewriteTheirWordsInPlaceAndLeaveTheRestAsWritten) {
    QTextBrowser transcript;
    QPushButton jump;
    ChatPresentation presentation(&transcript, &jump);
    ChatOwnLines own(presentation);
    QString hello = QStringLiteral("Hi!");
    QString again = QStringLiteral("Try Again");
    presentation.write([&] {
        own.append([&] { return QStringLiteral("Dodav: ") + hello + QStringLiteral("\n\nTiny pawnote.\n"); },
                   presentation.format(ChatStyledText::Font::base));
    });
    presentation.append(QStringLiteral("\nYou: hello\n"));
    own.appendNotice(
        QStringLiteral("Ollama is not reachable. Open Ollama, then try again."), [&] { return again; },
        QUrl(QStringLiteral("dodav:retry")));
    presentation.append(QStringLiteral("\nDodav: a reply the model wrote\n"));
    const QString before = presentation.plainText();

    own.retranslate(); // same words: nothing moves
    EXPECT_EQ(presentation.plainText(), before);

    hello = QStringLiteral("Bonjour, je suis là !");
    again = QStringLiteral("Réessayer");
    own.retranslate();
    EXPECT_EQ(
        presentation.plainText(),
        QStringLiteral("Dodav: Bonjour, je suis là !\n\nTiny pawnote.\n\nYou: hello\n\n⚠ Ollama is not reachable. "
                       "Open Ollama, then try again. Réessayer\n\nDodav: a reply the model wrote\n"));
    EXPECT_EQ(linkText(*transcript.document(), QStringLiteral("dodav:retry")), QStringLiteral("Réessayer"));
    // The label keeps its look on the rewritten line.
    EXPECT_EQ(transcript.document()->begin().begin().fragment().text(), QStringLiteral("Dodav:"));

    // Lines cleared from the transcript are not written back.
    presentation.clear();
    own.retranslate();
    EXPECT_EQ(presentation.plainText(), QString());
}

} // namespace
