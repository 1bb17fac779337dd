// The interface in every language: the committed .ts files are complete and current, the
// desktop's preferences pick the language, the cat's own words are shown translated while the
// model reads English, every window fits its texts, and a switch in Settings retranslates the
// open windows at once.

#include "platform/Translations.h"
#include "app/AppDelegate.h"
#include "assistant/AssistantEngine.h"
#include "chat/BrainSetupPanel.h"
#include "chat/CatWords.h"
#include "chat/ChatPanelController.h"
#include "chat/ChatPanelLogic.h"
#include "chat/ChatPanelView.h"
#include "chat/MemoryWindow.h"
#include "chat/StatusLabel.h"
#include "config/AppSettings.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "platform/HttpClient.h"
#include "providers/GatewayClient.h"
#include "providers/ModelStatus.h"
#include "providers/OllamaClient.h"
#include "providers/ServerWords.h"
#include "reminders/Reminders.h"
#include "settings/SettingsWindowController.h"
#include "settings/SettingsWindowView.h"
#include "support/Await.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"
#include "support/MarkingTranslator.h"
#include "support/PlatformWords.h"
#include "toolservers/McpClient.h"
#include "toolservers/ToolServerConfig.h"
#include "toolservers/ToolServerManager.h"
#include "toolservers/ToolServerTool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimeZone>
#include <QTranslator>
#include <QXmlStreamReader>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// The languages that have committed translation files. English is the source language, so it has
// no entry here. The codes double as file suffixes: tsPath reads the .ts files from the source
// tree, and Speaking loads the compiled .qm files from resources.
const QStringList translated = {QStringLiteral("de"),    QStringLiteral("fr"), QStringLiteral("es"),
                                QStringLiteral("pt_BR"), QStringLiteral("ja"), QStringLiteral("zh_CN")};

// Builds the path by literal concatenation with the compile-time directory macro. For example,
// "pt_BR" gives "<dir>/mizzpet_pt_BR.ts".
QString tsPath(const QString &language) {
    return QStringLiteral(MIZZPET_TRANSLATIONS_DIR "/mizzpet_") + language + QStringLiteral(".ts");
}

// "%1", "%L2", "%n", sorted: translations may reorder them.
QStringList placeholders(const QString &text) {
    // Matches "%", an optional "L", then one digit or "n". So "%12" counts as "%1" followed by
    // text. The expression is static, so it is compiled only once.
    static const QRegularExpression marker(QStringLiteral("%L?(\\d|n)"));
    QStringList found;
    // captured() with no argument is the whole match. Duplicates are kept, so a translation that
    // uses "%1" twice differs from a source that uses it once.
    for (const QRegularExpressionMatch &match : marker.globalMatch(text)) found << match.captured();
    // Sorting makes "Fehler %2: %1" and "%1 (%2)" compare equal as ["%1", "%2"].
    found.sort();
    return found;
}

// One <message> of a .ts file, stamped with the name of the context it sits in.
struct TsMessage {
    QString context;
    QString source;
    QString translationType; // "unfinished", "vanished"…; empty when finished
    QStringList forms;       // the translation, or its plural forms
};

// Streams through the XML and remembers the latest <name> text as the context for the messages
// that follow it. An unreadable file gives an empty list, which callers catch with their size or
// emptiness checks rather than a loop that passes on nothing.
QList<TsMessage> readTs(const QString &path) {
    QFile file(path);
    QList<TsMessage> messages;
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Plural messages carry numerus="yes", and their translation holds one <numerusform>
            // child per plural form instead of plain text.
            const bool numerus = xml.attributes().value(QStringLiteral("numerus")) == u"yes";
            // The context is copied now, so later <name> elements don't change messages already
            // read.
            TsMessage message{context, {}, {}, {}};
            // Walks only the children of this <message> and stops at its end tag.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"source") {
                    message.source = xml.readElementText();
                } else if (xml.name() == u"translation") {
                    // A missing "type" attribute reads as an empty string, which is what the tests
                    // treat as finished.
                    message.translationType = xml.attributes().value(QStringLiteral("type")).toString();
                    // readElementText consumes the element up to its end tag, so the loop can go
                    // straight on to the next sibling.
                    if (!numerus) {
                        message.forms << xml.readElementText();
                        continue;
                    }
                    while (xml.readNextStartElement()) message.forms << xml.readElementText();
                } else {
                    // Comments, locations and any other children are skipped whole, so their text
                    // never lands in source or forms.
                    xml.skipCurrentElement();
                }
            }
            // A message with no <translation> element is still kept, with empty forms.
            messages << message;
        }
    }
    return messages;
}

// The key joins context and source with the U+001F unit separator. The same text in two contexts
// counts as two entries, and "a"+"bc" cannot collide with "ab"+"c". Plural forms and translations
// play no part.
QSet<QString> sourcesOf(const QList<TsMessage> &messages) {
    QSet<QString> sources;
    for (const TsMessage &message : messages) sources.insert(message.context + u'\x1f' + message.source);
    return sources;
}

// Each form of each entry must be non-empty, carry the same placeholders, end in a newline exactly
// when the source does, and add no keyboard shortcuts.
TEST(TranslationFiles, EveryEntryIsFinishedWithItsSourcesPlaceholders) {
    for (const QString &language : translated) {
        SCOPED_TRACE(language.toStdString());
        const QList<TsMessage> messages = readTs(tsPath(language));
        // Guards against a missing or truncated file, which would otherwise let the inner loop
        // pass vacuously.
        ASSERT_GT(messages.size(), 100);
        for (const TsMessage &message : messages) {
            SCOPED_TRACE(message.source.toStdString());
            // Any type attribute fails here, whether it marks an unfinished entry or one that is
            // no longer in the sources.
            EXPECT_EQ(message.translationType, QString()) << "unfinished or obsolete";
            for (const QString &form : message.forms) {
                EXPECT_FALSE(form.isEmpty());
                EXPECT_EQ(placeholders(form), placeholders(message.source)) << form.toStdString();
                // A dropped or added trailing newline would change how the text joins the lines
                // around it.
                EXPECT_EQ(form.endsWith(u'\n'), message.source.endsWith(u'\n')) << form.toStdString();
                // A lone "&" would turn the next letter into a shortcut; "&&" shows one "&".
                const auto mnemonics = [](QString text) { return text.remove(QStringLiteral("&&")).count(u'&'); };
                // A translation may drop a shortcut but not add one. For example, "Save && Test"
                // and "Speichern && testen" both count 0 after "&&" is removed.
                EXPECT_LE(mnemonics(form), mnemonics(message.source)) << form.toStdString();
            }
        }
    }
}

// Regenerates a catalogue from the current sources with lupdate into a temporary directory, then
// requires every committed file to hold exactly the same context/source pairs: none missing and
// none left over.
TEST(TranslationFiles, HoldEveryTextOfTheSources) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("mizzpet_de.ts"));
    QProcess lupdate;
    // Merged channels let the failure message below carry both lupdate's output and its errors.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // "-locations none" keeps file and line references out of the generated file, and only .cpp
    // and .h files are scanned.
    lupdate.start(QStringLiteral(MIZZPET_LUPDATE),
                  {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-extensions"),
                   QStringLiteral("cpp,h"), QStringLiteral(MIZZPET_SOURCES_DIR), QStringLiteral("-ts"), fresh});
    // Gives lupdate up to 60 seconds to finish.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().constData();
    // The fresh file's entries are all unfinished; only their keys are compared.
    const QSet<QString> wanted = sourcesOf(readTs(fresh));
    ASSERT_FALSE(wanted.isEmpty());
    for (const QString &language : translated)
        EXPECT_EQ(sourcesOf(readTs(tsPath(language))), wanted)
            << language.toStdString() << ": run `make translations` and translate the new entries";
}

// The first preference with a translation wins. "en-GB" before "de" gives English, unknown "nl-NL"
// is passed over for "fr-CA", and "zh-TW" is passed over for "ja-JP". Any Portuguese maps to
// pt_BR, a script and region tag such as "zh-Hans-CN" to zh_CN, and "es-419" to es. An empty list,
// "C" or only unknown languages give "en".
TEST(Translations, TheDesktopsFirstSpokenPreferenceWins) {
    const struct {
        QStringList preferences;
        const char *language;
    } cases[] = {
        {{}, "en"},
        {{QStringLiteral("C")}, "en"},
        {{QStringLiteral("en-GB"), QStringLiteral("de")}, "en"},
        {{QStringLiteral("de-CH"), QStringLiteral("en")}, "de"},
        {{QStringLiteral("nl-NL"), QStringLiteral("fr-CA")}, "fr"},
        {{QStringLiteral("nl-NL")}, "en"},
        {{QStringLiteral("pt-PT")}, "pt_BR"},
        {{QStringLiteral("pt_BR")}, "pt_BR"},
        {{QStringLiteral("zh-Hans-CN")}, "zh_CN"},
        {{QStringLiteral("zh-TW"), QStringLiteral("ja-JP")}, "ja"},
        {{QStringLiteral("es-419")}, "es"},
    };
    // The joined preferences name the failing case in the output.
    for (const auto &c : cases)
        EXPECT_EQ(Translations::pick(c.preferences), QString::fromLatin1(c.language))
            << c.preferences.join(u',').toStdString();
}

// Installs one language's translation for the scope.
class Speaking {
public:
    // The translator is installed only if the .qm loaded, so a missing file leaves the interface
    // in English. Tests assert loaded() so that doesn't pass silently. Each instance lives for one
    // loop iteration, so languages never stack.
    explicit Speaking(const QString &language) {
        if (m_translator.load(QStringLiteral(":/i18n/mizzpet_") + language + QStringLiteral(".qm")))
            QCoreApplication::installTranslator(&m_translator);
    }
    // Removal also runs when nothing was installed; Qt then just reports that nothing was removed.
    ~Speaking() { QCoreApplication::removeTranslator(&m_translator); }
    // A QTranslator that failed to load is empty.
    bool loaded() const { return !m_translator.isEmpty(); }

private:
    QTranslator m_translator;
};

// Serialises every tool schema the engine offers. Comparing the bytes before and after installing
// a translator shows that the model is still sent English.
QByteArray toolSchemas() {
    JSONValue::Array schemas;
    for (const JSONValue::Object &schema : AssistantEngine::allTools()) schemas.append(schema);
    return JSONValue(schemas).toJson();
}

// For each tool, builds a call that carries only the function name and asks the engine for its
// activity. It then formats that activity both as the turn's first step (0) and as a later one
// (1). A final unknown tool name covers the engine's fallback wording. Order follows allTools(),
// which the tests rely on when comparing index by index.
QStringList activityPhrases() {
    QStringList phrases;
    for (const JSONValue::Object &schema : AssistantEngine::allTools()) {
        OllamaToolCall call;
        call.function.name =
            schema.value(QStringLiteral("function")).asObject().value(QStringLiteral("name")).asString();
        const QString activity = AssistantEngine::activityDescription(call);
        phrases << ChatPanelLogic::toolActivityText(0, activity) << ChatPanelLogic::toolActivityText(1, activity);
    }
    OllamaToolCall unknown;
    unknown.function.name = QStringLiteral("no_such_tool");
    phrases << ChatPanelLogic::toolActivityText(0, AssistantEngine::activityDescription(unknown));
    return phrases;
}

// What the model servers and a tool server raise, as the model may read it, with the name or
// server message each one carries ("" when none).
struct Raised {
    // The text as raised, which is also what the model may read.
    QString text;
    // The part of the text that must survive translation unchanged. An empty string matches any
    // text, so only a change is checked then.
    QString argument;
};

// Order matters: tests index entries 0, 2, 5 and 9 and the last one directly.
QList<Raised> serverTexts() {
    const QString model = QStringLiteral("qwen3:4b");
    const QString message = QStringLiteral("rate limit reached");
    return {
        {OllamaError::unavailable().description(), {}},
        {OllamaError::noModel().description(), {}},
        {OllamaError::modelMissing(model).description(), QStringLiteral("`ollama pull qwen3:4b`")},
        {OllamaError::serverError(message).description(), message},
        {OllamaError::invalidResponse(message).description(), message},
        {GatewayError::invalidResponse(message).description(), message},
        {GatewayError::missingBundledKey().description(), {}},
        {GatewayError::unsafeBaseURL().description(), QStringLiteral("https://")},
        {GatewayError::modelMissing(QStringLiteral("openai/gpt-5")).description(), QStringLiteral("openai/gpt-5")},
        {ModelStatus::statusFor(OllamaError::modelMissing(model)), {}},
        {ModelStatus::statusFor(GatewayError::invalidResponse(message)), {}},
        {ToolServerTool(nullptr, QStringLiteral("files__read"), QStringLiteral("files"), McpToolInfo{}).activity(),
         QStringLiteral("files")},
    };
}

// The texts alone, in the same order, for whole-list comparisons.
QStringList textsOf(const QList<Raised> &raised) {
    QStringList texts;
    for (const Raised &one : raised) texts << one.text;
    return texts;
}

// Without a translator, every raised text is shown unchanged. With each language loaded, every
// text changes yet still contains its name or server message. Texts of unknown shape stay as they
// are in every language.
TEST(ServerWords, ShowWhatServersRaiseInTheInterfacesLanguageWithTheirNamesAndMessages) {
    const QList<Raised> raised = serverTexts();
    // English and C: byte for byte what was raised.
    EXPECT_EQ(raised[0].text, QStringLiteral("Ollama is not reachable. Open Ollama, then try again."));
    EXPECT_EQ(raised[2].text, QStringLiteral("qwen3:4b is not installed in Ollama. Run `ollama pull qwen3:4b`, or "
                                             "pick another model in Settings."));
    EXPECT_EQ(raised[5].text, QStringLiteral("Gateway error: rate limit reached"));
    EXPECT_EQ(raised[9].text, QStringLiteral("Connected · model missing"));
    EXPECT_EQ(raised.last().text, QStringLiteral("Using files…"));
    // No translator is installed here, so shown() must give back exactly what was raised.
    for (const Raised &one : raised) EXPECT_EQ(ServerWords::shown(one.text), one.text);
    // The cat's activity wording agrees with the server wording for a tool-server activity.
    EXPECT_EQ(CatWords::activity(raised.last().text), raised.last().text);
    // A text of no known shape, and one that only starts like one, stay as they are.
    const QStringList unknown = {QStringLiteral("The cat sat on the keyboard."),
                                 QStringLiteral("qwen3:4b is not installed in Ollama. Run `ollama pull llama3`, or "
                                                "pick another model in Settings.")};
    for (const QString &language : translated) {
        SCOPED_TRACE(language.toStdString());
        const Speaking speaking(language);
        ASSERT_TRUE(speaking.loaded());
        for (const Raised &one : raised) {
            const QString shown = ServerWords::shown(one.text);
            EXPECT_NE(shown, one.text);
            // contains("") is always true, so entries without an argument are checked only for
            // having changed.
            EXPECT_TRUE(shown.contains(one.argument)) << shown.toStdString();
        }
        // Both lookups must give the same translated tool-server activity.
        EXPECT_EQ(CatWords::activity(raised.last().text), ServerWords::shown(raised.last().text));
        // The second unknown text starts like the missing-model sentence but doesn't follow it as
        // built from one model name throughout, so it must not be matched and translated.
        for (const QString &text : unknown) EXPECT_EQ(ServerWords::shown(text), text);
    }
}

// What the HTTP client raises when a reply never comes.
QString timeoutText(LoopbackServer &server) {
    server.route("/slow", [](const LoopbackServer::Request &) {
        LoopbackServer::Reply reply;
        reply.hang = true;
        return reply;
    });
    QtHttpClient http;
    HttpRequest request;
    request.url = QUrl(server.url().toString() + QStringLiteral("/slow"));
    request.timeout = std::chrono::milliseconds(20);
    return errorOf([&] { await(http.send(request)); });
}

// Failures from the HTTP layer, those wrapped in a gateway error, server messages and music errors
// are shown untranslated without a translator. Under a marking translator, each template and each
// inner failure is looked up separately and put back together.
TEST(ServerWords, FailuresBelowTheServersAreLookedUpWhenShownWithTheirPartsPutBack) {
    LoopbackServer server;
    const QString timedOut = timeoutText(server);
    // Pins the English text, so the lookups below are looked up by a known key.
    ASSERT_EQ(timedOut, QStringLiteral("The request timed out."));
    const QString inGateway = GatewayError::invalidResponse(timedOut).description();
    // A server's message that looks like a placeholder stays as it came.
    const QString answered = QStringLiteral("The server answered with an error: 100%2 done (7)");
    const QString stopped =
        QStringLiteral("The music stopped: “Radio 1.m3u” could not be played further: Connection reset.");
    for (const QString &raised : {timedOut, inGateway, answered, stopped})
        EXPECT_EQ(ServerWords::shown(raised), raised);

    // Installs a translator for the ServerWords and MusicWords contexts with one explicit German
    // template. marked(x) is what this translator gives for any other text x.
    const MarkingTranslator marking(
        {QStringLiteral("ServerWords"), QStringLiteral("MusicWords")},
        {{QStringLiteral("The server answered with an error: %1 (%2)"), QStringLiteral("Fehler %2: %1")}});
    const auto marked = &MarkingTranslator::marked;
    EXPECT_EQ(ServerWords::shown(timedOut), marked(timedOut));
    // The outer "Gateway error: %1" template is looked up, and the separately looked-up timeout
    // text is placed into its slot.
    EXPECT_EQ(ServerWords::shown(inGateway), marked(QStringLiteral("Gateway error: ") + marked(timedOut)));
    // The template reorders its slots: %1 = "100%2 done" and %2 = "7" give "Fehler 7: 100%2 done".
    // The "%2" that arrived inside %1 is not substituted again.
    EXPECT_EQ(ServerWords::shown(answered), QStringLiteral("Fehler 7: 100%2 done"));
    EXPECT_EQ(ServerWords::shown(stopped), marked(stopped));
    // A text that matches no known shape stays unchanged even with a translator installed.
    EXPECT_EQ(ServerWords::shown(QStringLiteral("The cat sat on the keyboard.")),
              QStringLiteral("The cat sat on the keyboard."));
}

// Runs for both platforms' wordings. The fixed explanation reply and every tool activity must be
// shown translated line by line, while the explanation, tool schemas and raised texts the model
// receives stay byte for byte English.
TEST(CatWords, TheExplanationAndToolActivitiesShowTranslatedWhileTheModelKeepsEnglish) {
    for (Platform platform : {Platform::linuxDesktop, Platform::macOS}) {
        const WordingFor words(platform);
        const QString explanation = *AssistantEngine::architectureExplanation(QStringLiteral("how do you work?"));
        // The fixed-reply label tells shownReply that this text is the engine's own and may be
        // translated.
        const AssistantReply reply{explanation, CatWords::fixedReplyLabel};
        const QByteArray tools = toolSchemas();
        const QStringList english = activityPhrases();
        const QStringList raised = textsOf(serverTexts());
        // English: exactly the engine's words.
        EXPECT_EQ(CatWords::shownReply(reply), explanation);
        EXPECT_TRUE(english.contains(QStringLiteral("Dodav is saving that to her memory")));
        EXPECT_TRUE(english.contains(QStringLiteral("and now she’s saving that to her memory")));
        for (const QString &language : translated) {
            SCOPED_TRACE(language.toStdString());
            const Speaking speaking(language);
            ASSERT_TRUE(speaking.loaded());
            const QStringList shownLines = CatWords::shownReply(reply).split(u'\n');
            const QStringList englishLines = explanation.split(u'\n');
            // Translation keeps the line structure, so lines can be compared pairwise.
            ASSERT_EQ(shownLines.size(), englishLines.size());
            for (int i = 0; i < englishLines.size(); ++i) {
                // Blank lines stay blank; every line with text must differ from its English form.
                if (!englishLines[i].isEmpty()) {
                    EXPECT_NE(shownLines[i], englishLines[i]);
                }
            }
            const QStringList shown = activityPhrases();
            // Index i in both lists is the same tool and position, because activityPhrases always
            // runs through allTools() in the same order.
            for (int i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i], english[i]) << english[i].toStdString();
            // What the model reads does not change.
            EXPECT_EQ(*AssistantEngine::architectureExplanation(QStringLiteral("how do you work?")), explanation);
            EXPECT_EQ(toolSchemas(), tools);
            EXPECT_EQ(textsOf(serverTexts()), raised);
        }
    }
}

// Memory counts use each language's plural rules. French uses the singular for 0 ("0 élément"),
// and Japanese has a single form. Speaking isn't checked here; a missing file would show English
// and fail the comparison anyway.
TEST(CatWords, CountsTakeEachLanguagesPluralForms) {
    EXPECT_EQ(ChatPanelLogic::memoryTitle(1), QStringLiteral("Dodav remembers 1 item"));
    EXPECT_EQ(ChatPanelLogic::memoryTitle(2), QStringLiteral("Dodav remembers 2 items"));
    const struct {
        const char *language;
        int count;
        QString title;
    } cases[] = {
        {"de", 1, QStringLiteral("Dodav merkt sich 1 Eintrag")},
        {"de", 5, QStringLiteral("Dodav merkt sich 5 Einträge")},
        {"fr", 0, QStringLiteral("Dodav se souvient de 0 élément")},
        {"fr", 2, QStringLiteral("Dodav se souvient de 2 éléments")},
        {"ja", 3, QStringLiteral("Dodav が覚えていること: 3 件")},
    };
    for (const auto &c : cases) {
        const Speaking speaking(QString::fromLatin1(c.language));
        EXPECT_EQ(ChatPanelLogic::memoryTitle(c.count), c.title) << c.language;
    }
}

// ---- The running app's windows ------------------------------------------------------------

// Texts a window shows that do not fit: a one-line label narrower than its text, a wrapping
// label shorter than its lines (or narrower than its longest word), a button or check box
// narrower than its text. The status line and folder paths end in "…" by design.
QStringList clippedTexts(QWidget *window) {
    QStringList clipped;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // isVisibleTo skips widgets that stay hidden when the window is shown, such as pages that
        // aren't current.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || qobject_cast<StatusLabel *>(label) ||
            label->objectName().endsWith(QStringLiteral("FolderPath")))
            continue;
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        bool fits = true;
        if (label->wordWrap()) {
            fits =
                label->heightForWidth(label->width()) <= label->height() || label->heightForWidth(label->width()) < 0;
            for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > room && word.size() < 20) fits = false;
        } else {
            fits = metrics.horizontalAdvance(label->text()) <= room;
        }
        if (!fits) clipped << label->text();
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        // A button shows "&&" as one "&", so that form is both measured and reported.
        const QString text = QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        // A check box's size hint includes its indicator, so the hint is compared with the width.
        // Other buttons compare the text width with the width minus 4 pixels.
        const bool fits = qobject_cast<QCheckBox *>(button)
                              ? button->sizeHint().width() <= button->width()
                              : QFontMetrics(button->font()).horizontalAdvance(text) <= button->width() - 4;
        if (!fits) clipped << text;
    }
    return clipped;
}

// The window is never shown; each geometry is set directly. The 40 px one-line label, the 16 px
// high wrapping label that needs several lines at 120 px, and the 60 px button must be reported in
// that order. "OK" in 200 px must not be.
TEST(LanguageLayouts, TheCheckSeesClippedAndWrappedTexts) {
    QWidget window;
    auto *oneLine = new QLabel(QStringLiteral("Einstellungen für Fortgeschrittene"), &window);
    oneLine->setGeometry(0, 0, 40, 20);
    auto *wrapped =
        new QLabel(QStringLiteral("Dodav bietet ihrem Modell nur eingeschaltete Integrationen an."), &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(0, 30, 120, 16);
    auto *roomy = new QLabel(QStringLiteral("OK"), &window);
    roomy->setGeometry(0, 60, 200, 30);
    auto *button = new QPushButton(QStringLiteral("Gateway-Schlüssel hinzufügen …"), &window);
    button->setGeometry(0, 100, 60, 24);
    EXPECT_EQ(clippedTexts(&window), (QStringList{oneLine->text(), wrapped->text(), button->text()}));
}

// Launches the real app and switches languages through the Settings combo box.
class LanguageSwitch : public ::testing::Test {
protected:
    // The bundle info is empty, and first-run points the model endpoint at a port with nothing
    // listening, so no real model server answers during these tests.
    void SetUp() override {
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
        delegate.setFirstRunOllamaEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(deadPort()));
    }
    void TearDown() override {
        // Clears the stored language, so the next test starts on System.
        AppSettings().setLanguage(QString());
        BundleInfo::setMain(nullptr);
    }

    // Launching creates the controllers, so they are fetched only afterwards. Settings is shown,
    // so its window is open while languages switch.
    void launch() {
        delegate.applicationDidFinishLaunching();
        chat = delegate.chatController();
        settings = delegate.settingsController();
        ASSERT_TRUE(chat && settings && delegate.petView());
        ASSERT_TRUE(spinUntil([&] { return chat->window()->isVisible(); }));
        settings->show();
    }

    // Picks a language in Settings as the user does.
    void choose(const QString &code) {
        QComboBox *box = settings->window()->language();
        const int index = box->findData(code);
        ASSERT_GE(index, 0) << code.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    // The chat's memory button text serves as a probe that the chat view has been retranslated.
    QString memoryButtonText() const {
        return chat->view()->findChild<QPushButton *>(QStringLiteral("memoryButton"))->text();
    }

    // The titles of the pet's first menu, skipping separators. Before any menu exists, the list is
    // empty, so value(0) gives an empty string.
    QStringList petMenu() const {
        auto *menu = delegate.petView()->findChild<QMenu *>();
        QStringList titles;
        if (menu)
            for (QAction *action : menu->actions())
                if (!action->isSeparator()) titles << action->text();
        return titles;
    }

    // Owns the whole app for the test; chat and settings only point into it and are set by
    // launch().
    AppDelegate delegate;
    ChatPanelController *chat = nullptr;
    SettingsWindowController *settings = nullptr;
};

// Settings window title, buttons, language list and permission note follow German at once. The
// choice is stored, and System brings everything back to English with no stored language.
TEST_F(LanguageSwitch, ChoosingALanguageRetranslatesTheOpenWindowsAndSystemGoesBackToEnglish) {
    launch();
    EXPECT_EQ(settings->window()->windowTitle(), QStringLiteral("Deziv era Vad Settings"));
    EXPECT_EQ(memoryButtonText(), QStringLiteral("Memory"));

    choose(QStringLiteral("de"));
    EXPECT_EQ(AppSettings().language(), QStringLiteral("de"));
    // The switch reaches the windows through posted events, so the test waits instead of checking
    // at once.
    ASSERT_TRUE(spinUntil([&] { return memoryButtonText() == QStringLiteral("Gedächtnis"); }));
    EXPECT_EQ(settings->window()->windowTitle(), QStringLiteral("Deziv era Vad – Einstellungen"));
    // "&&" in a button text shows a single "&".
    EXPECT_EQ(settings->window()->saveButton()->text(), QStringLiteral("Speichern && testen"));
    EXPECT_EQ(settings->window()->language()->itemText(0), QStringLiteral("System"));
    EXPECT_EQ(settings->window()->notesPermission()->text(), QStringLiteral("Keine Erlaubnis nötig"));
    // Each language is listed by its own name.
    EXPECT_EQ(settings->window()->language()->currentText(), QStringLiteral("Deutsch"));

    // An empty code is System, and Translations::pick maps a "C" preference to English.
    choose(QString()); // "System": this test's desktop speaks C, so English
    ASSERT_TRUE(spinUntil([&] { return memoryButtonText() == QStringLiteral("Memory"); }));
    EXPECT_EQ(settings->window()->windowTitle(), QStringLiteral("Deziv era Vad Settings"));
    EXPECT_EQ(settings->window()->saveButton()->text(), QStringLiteral("Save && Test"));
    EXPECT_EQ(settings->window()->notesPermission()->text(), QStringLiteral("No permission needed"));
    EXPECT_TRUE(AppSettings().language().isEmpty());
}

// A language stored before launch is used from the first greeting on. The French greeting uses
// no-break spaces before ":" and "!".
TEST_F(LanguageSwitch, AStoredLanguageGreetsInItAndThePetMenuSpeaksIt) {
    AppSettings().setLanguage(QStringLiteral("fr"));
    launch();
    const QString transcript = chat->view()->transcript()->document()->toRawText();
    EXPECT_TRUE(transcript.startsWith(QStringLiteral("Dodav\u00a0: Bonjour\u00a0!")))
        << transcript.left(40).toStdString();
    // A mouse context-menu event at the same point in local and global coordinates. sendEvent
    // delivers it synchronously, so the pet's menu exists right after.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(62, 62), delegate.petView()->mapToGlobal(QPoint(62, 62)));
    QApplication::sendEvent(delegate.petView(), &event);
    EXPECT_EQ(petMenu().value(0), QStringLiteral("Discuter avec Dodav"));
}

// The status line, greeting and error notice are rebuilt in French. The user's own line stays as
// typed. Going back to System restores the transcript byte for byte, so retranslation rebuilds
// from the English texts rather than translating translated ones.
TEST_F(LanguageSwitch, TheStatusLineAndTheChatsOwnLinesFollowTheLanguageAndComeBackByteExact) {
    launch();
    StatusLabel *status = chat->view()->status();
    QTextDocument *transcript = chat->view()->transcript()->document();
    // No brain answers here: the message ends in an error notice and "Offline".
    ASSERT_TRUE(spinUntil([&] { return status->text() != QStringLiteral("Connecting to Ollama…"); }));
    QString replied;
    // The reply text the chat reports is captured, so the expected notice can be built from it.
    QObject::connect(chat, &ChatPanelController::replyShown, chat, [&](const QString &text) { replied = text; });
    chat->say(QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return !replied.isEmpty(); }));
    const QString englishStatus = status->text();
    const QString english = transcript->toRawText();
    ASSERT_EQ(englishStatus, QStringLiteral("Offline"));
    ASSERT_TRUE(english.contains(QStringLiteral("⚠ ") + replied + QStringLiteral(" Try Again")))
        << english.toStdString();

    choose(QStringLiteral("fr"));
    ASSERT_TRUE(spinUntil([&] { return status->text() == QStringLiteral("Hors ligne"); }));
    const QString french = transcript->toRawText();
    EXPECT_TRUE(french.startsWith(QStringLiteral("Dodav\u00a0: Bonjour\u00a0!"))) << french.left(40).toStdString();
    EXPECT_TRUE(french.contains(QStringLiteral("⚠ ") + ServerWords::shown(replied) + QStringLiteral(" Réessayer")))
        << french.toStdString();
    EXPECT_TRUE(french.contains(QStringLiteral("You: hello"))) << "what the user wrote stays";
    // The English error text must be replaced, not kept next to its translation.
    EXPECT_FALSE(french.contains(replied));

    choose(QString());
    ASSERT_TRUE(spinUntil([&] { return status->text() == englishStatus; }));
    // Byte-exact equality shows that nothing from the French round remains.
    EXPECT_EQ(transcript->toRawText(), english);
}

// Texts written into the chat from outside (Save & Test status, reminders, raw failures) follow
// language switches. So does the Settings status beside the button.
TEST_F(LanguageSwitch, LinesSetFromOutsideTheChatAndSettingsStatusFollowTheLanguage) {
    // Once `quiet`, nothing answers: a reply stays on its way and no later look at the brain
    // writes over the status line.
    std::atomic<bool> quiet = false;
    LoopbackServer::Reply hang;
    hang.hang = true;
    LoopbackServer server;
    server.route("/api/tags", [&](const LoopbackServer::Request &) {
        // The handler reads quiet while the test sets it, hence the atomic. Before quiet, tag
        // lookups return the fixture model list; after it, they never answer.
        return quiet ? hang : LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
    });
    // Chat requests never answer, so a turn stays running for as long as the test needs.
    server.route("/api/chat", [&](const LoopbackServer::Request &) { return hang; });
    // The timeout text is taken from the same server before launch through its /slow route.
    const QString timedOut = timeoutText(server);
    launch();
    StatusLabel *status = chat->view()->status();
    QLabel *settingsStatus = settings->window()->status();

    // Save & Test: "Connected" beside the button and in the chat, which also looks again by itself
    // when the brain changes (the pet is happy once it has).
    settings->window()->provider()->setCurrentIndex(1); // Local Ollama
    settings->window()->ollamaEndpoint()->setText(server.url().toString());
    settings->window()->ollamaModel()->setText(QStringLiteral("llama3.2:latest"));
    // The exact status line Save & Test must produce in English.
    const QString english = QStringLiteral("Connected · llama3.2:latest · ") + AssistantEngine::versionLabel();
    settings->window()->saveButton()->click();
    ASSERT_TRUE(spinUntil([&] {
        return settingsStatus->text() == english && status->text() == english &&
               delegate.petView()->mood() == PetMood::happy;
    }));
    // The model and version part that follows the prefix, reused when building translated lines.
    const QString detail = english.mid(QStringLiteral("Connected · ").size());
    // From here on, model-list lookups hang, so no later check of the brain rewrites the status
    // line.
    quiet = true;

    // Builds the expected chat line from the current translator each time it is called, so it
    // follows whichever language is installed.
    const auto connected = [&] { return QCoreApplication::translate("AppDelegate", "Connected · ") + detail; };
    choose(QStringLiteral("de"));
    ASSERT_TRUE(spinUntil([&] { return status->text() == connected(); })) << status->text().toStdString();
    EXPECT_NE(status->text(), english);
    // The Settings status uses its own context and a "%1" template, not the chat's prefix.
    EXPECT_EQ(settingsStatus->text(),
              QCoreApplication::translate("SettingsWindowController", "Connected · %1").arg(detail));
    // Whichever wrote the chat's line last, the line as Save & Test reports it follows too.
    Q_EMIT settings->settingsSaved(detail);
    const QString german = status->text();
    choose(QStringLiteral("fr"));
    ASSERT_TRUE(spinUntil([&] { return status->text() == connected(); })) << status->text().toStdString();
    EXPECT_NE(status->text(), german);

    // A reminder while a reply is on its way waits in the status line.
    chat->say(QStringLiteral("hello"));
    // The chat request hangs, so the turn is still running here.
    ASSERT_TRUE(chat->isTurnRunning());
    Reminder reminder;
    reminder.title = QStringLiteral("Dentist");
    reminder.start = QDateTime::currentDateTime().addDays(3);
    // Recomputed on each call, so the expected line uses the current time and the current
    // language.
    const auto line = [&] {
        return ReminderSchedule::line(reminder, QDateTime::currentDateTime(), QTimeZone::systemTimeZone(), false);
    };
    // While a reply is on its way, the reminder goes to the status line rather than the
    // transcript.
    delegate.reminders()->presenter().present(reminder, false);
    const QString french = line();
    EXPECT_EQ(status->text(), french);
    choose(QStringLiteral("de"));
    ASSERT_TRUE(spinUntil([&] { return status->text() == line(); })) << status->text().toStdString();
    EXPECT_NE(line(), french);

    // A failure raised in English shows in the language of the moment.
    chat->setStatus(timedOut);
    {
        // Installing a translator for the ServerWords context alone must re-show the English
        // failure already on the status line through it.
        const MarkingTranslator marking({QStringLiteral("ServerWords")});
        ASSERT_TRUE(spinUntil([&] { return status->text() == MarkingTranslator::marked(timedOut); }))
            << status->text().toStdString();
    }
    // Without the marker, German again (English while the text is not translated yet).
    const QString timedOutGerman = QCoreApplication::translate("ServerWords", timedOut.toUtf8().constData());
    ASSERT_TRUE(spinUntil([&] { return status->text() == timedOutGerman; })) << status->text().toStdString();

    // With no reply on its way the line goes to the transcript, and is written again there.
    chat->stop();
    ASSERT_TRUE(spinUntil([&] { return !chat->isTurnRunning(); }));
    QTextDocument *transcript = chat->view()->transcript()->document();
    // The transcript line for a reminder, looked up in the QObject context in the current
    // language.
    const auto said = [&] { return QCoreApplication::translate("QObject", "Dodav: %1").arg(line()); };
    delegate.reminders()->presenter().present(reminder, false);
    const QString inGerman = said();
    ASSERT_TRUE(transcript->toRawText().contains(inGerman)) << transcript->toRawText().toStdString();
    choose(QStringLiteral("fr"));
    ASSERT_TRUE(spinUntil([&] { return transcript->toRawText().contains(said()); }));
    // The German line is replaced in place, not left beside the French one.
    EXPECT_FALSE(transcript->toRawText().contains(inGerman));
}

// Every window, in every language, fits its texts; the child runs at scale factor 2.
TEST_F(LanguageSwitch, DISABLED_EveryWindowFitsItsTextsAtTheChildsScale) {
    // Tool servers in Settings: one switched off, one whose program cannot start.
    const QString toolServers = ToolServerConfigFile::defaultPath();
    // Writes a tool-server configuration at the default path: one server switched off and one
    // whose program doesn't exist. Both states then show in Settings.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(toolServers).path()));
    QFile file(toolServers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"mcpServers": {"weather": {"command": "weather-mcp", "enabled": false},
                  "notes": {"command": "/nonexistent/notes-mcp"}}})");
    file.close();
    launch();
    // Asks the chat to open the memory window, which is then looked up among the top-level
    // widgets.
    Q_EMIT chat->memoriesRequested();
    MemoryWindow *memories = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<MemoryWindow *>(window)) memories = found;
    ASSERT_TRUE(memories && memories->isVisible());
    // The tool servers are read a moment after launch.
    ASSERT_TRUE(spinUntil(
        [&] { return settings->window()->findChild<QLabel *>(QStringLiteral("toolServerState:notes")) != nullptr; }));
    // Translations::languages() includes English, so the probe below expects "Memory" only for
    // "en".
    for (const Translations::Language &language : Translations::languages()) {
        SCOPED_TRACE(language.code.toStdString());
        choose(language.code);
        // The switch reaches the windows through posted events.
        ASSERT_TRUE(spinUntil([&] { return (memoryButtonText() == u"Memory") == (language.code == u"en"); }));
        // New texts relayout level by level, each through a posted request.
        for (int level = 0; level < 6; ++level) QApplication::processEvents();
        // Joining the clipped texts makes a failure list every clipped text at once.
        EXPECT_EQ(clippedTexts(chat->view()).join(QStringLiteral(" | ")).toStdString(), "");
        EXPECT_EQ(clippedTexts(settings->window()).join(QStringLiteral(" | ")).toStdString(), "");
        EXPECT_EQ(clippedTexts(memories).join(QStringLiteral(" | ")).toStdString(), "");
    }
    // Removal runs only if every assertion above passed.
    QFile::remove(toolServers);
}

// The scale factor is read from the environment when the application starts. So the disabled test
// runs in a fresh child of this same executable, once at scale 1 and once at scale 2.
TEST_F(LanguageSwitch, EveryWindowFitsItsTextsInEveryLanguage) {
    for (const char *scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=LanguageSwitch.DISABLED_EveryWindowFitsItsTextsAtTheChildsScale")});
        // Each child gets up to 110 seconds.
        ASSERT_TRUE(child.waitForFinished(110000));
        const QByteArray output = child.readAll();
        // Requiring the "1 test" passed line, not just exit code 0, catches a filter that matched
        // no test.
        EXPECT_TRUE(child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test")) << output.constData();
    }
}

} // namespace
