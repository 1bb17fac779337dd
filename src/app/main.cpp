#include "app/AppDelegate.h"
#include "app/PetPanel.h"
#include "app/SingleInstance.h"
#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelController.h"
#include "memory/MemoryStore.h"
#include "pet/PetView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <mizzpet_version.h>

namespace {
// Reports the first paint of the pet: from then on it is on screen.
class StartupReporter : public QObject {
public:
    explicit StartupReporter(const QElapsedTimer &since) : m_since(since) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            std::fprintf(stderr, "pet-shown-ms %lld\n", static_cast<long long>(m_since.elapsed()));
            std::fflush(stderr);
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    const QElapsedTimer &m_since;
};

struct Options {
    bool reportStartup = false;
    bool atLogin = false;
    QString screenshot;
    QString say;
    bool toggleChat = false;
};

// --help and --version print and exit here. Needs a QCoreApplication.
Options parseOptions(const QCoreApplication &core) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Deziv era Vad: a cat on your desktop that chats, remembers and helps.\n"
                       "A second launch brings the running cat's chat to the front."));
    // Qt's own window-system options (-platform xcb, -style …) keep working.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption say(
        QStringLiteral("say"),
        QStringLiteral("Send <text> from the chat and print the transcript on standard output once "
                       "the reply has been shown (a running cat sends and prints it instead)."),
        QStringLiteral("text"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the screen around the pet to <file.png> after 1.5 s and quit."),
        QStringLiteral("file.png"));
    const QCommandLineOption reportStartup(
        QStringLiteral("report-startup"),
        QStringLiteral("Print \"pet-shown-ms <n>\" on standard error once the pet has been painted."));
    const QCommandLineOption atLogin(
        QStringLiteral("at-login"),
        QStringLiteral("Start quietly, as the desktop does at login: the chat stays closed until the cat is clicked."));
    const QCommandLineOption toggleChat(
        QStringLiteral("toggle-chat"),
        QStringLiteral("Open the running cat's chat with the keyboard in its message field, or close it when open "
                       "(bind this to a key in your desktop's keyboard settings)."));
    parser.addOptions({say, screenshot, reportStartup, atLogin, toggleChat});
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "style",
                             "stylesheet", "qwindowgeometry", "geometry", "qwindowtitle", "qwindowicon", "session"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    parser.process(core);
    return {parser.isSet(reportStartup), parser.isSet(atLogin), parser.value(screenshot), parser.value(say),
            parser.isSet(toggleChat)};
}

// Exit status of a launch that found another cat running.
int handOffTo(const QString &socketPath, const Options &options) {
    const SingleInstance::HandOff result =
        options.toggleChat ? SingleInstance::toggleChat(socketPath) : SingleInstance::handOff(socketPath, options.say);
    if (result == SingleInstance::HandOff::delivered) return 0;
    std::fprintf(stderr, "mizzpet: Deziv era Vad is already running but did not answer (%s)\n", qPrintable(socketPath));
    return 1;
}

// Sends `text` from the chat (after the turn that runs, if one does), then prints the
// transcript on stdout once Dodav's answer to it is shown.
void sayAndPrint(ChatPanelController *chat, const QString &text) {
    const bool busy = chat->isTurnRunning();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(chat, &ChatPanelController::replyShown, chat, [chat, text, busy, once] {
        QObject::disconnect(*once);
        if (busy) {
            sayAndPrint(chat, text);
            return;
        }
        std::fprintf(stdout, "--- transcript\n%s\n--- end\n",
                     chat->view()->transcript()->toPlainText().toUtf8().constData());
        std::fflush(stdout);
    });
    if (!busy) chat->say(text);
}

QCoro::Task<> flushMemory(MemoryStore &memory, bool &done, QEventLoop &loop) {
    co_await memory.flush();
    done = true;
    loop.quit();
}
} // namespace

// Debug paths for measurement scripts (nothing is written unless asked):
//   --report-startup        print "pet-shown-ms <n>" on stderr once the pet has been painted
//   --screenshot <file.png> save the screen around the pet after 1.5 s and quit
//   --say <text>            send <text> from the chat once it is open and print the transcript
//                           on stdout when the reply has been shown (scripting, end-to-end tests)
int main(int argc, char **argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    AppDelegate::prepareProcess();
    Options options;
    QString socketPath;
    {
        // Options and handing over to a running cat need no window system, so --version,
        // --help and a second launch work without a display.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("mizzpet"));
        QCoreApplication::setApplicationVersion(QStringLiteral(MIZZPET_VERSION));
        options = parseOptions(core);
        socketPath = SingleInstance::defaultSocketPath();
        // A cat already running at login stays as it is.
        // --toggle-chat with no cat running starts one, whose chat opens by itself.
        if (!options.atLogin && (options.toggleChat ? SingleInstance::toggleChat(socketPath)
                                                    : SingleInstance::handOff(socketPath, options.say)) ==
                                    SingleInstance::HandOff::delivered)
            return 0;
    }
    QApplication app(argc, argv);
    SingleInstance instance(socketPath);
    // Another launch may have started listening since: it gets the request.
    if (instance.listen() == SingleInstance::Listen::otherRunning)
        return options.atLogin ? 0 : handOffTo(socketPath, options);
    AppDelegate delegate;
    delegate.setLaunchedAtLogin(options.atLogin);
    delegate.applicationDidFinishLaunching();
    QObject::connect(&instance, &SingleInstance::toggleRequested, &delegate, &AppDelegate::toggleChat);
    QObject::connect(&instance, &SingleInstance::activated, &delegate, [&delegate](const QString &say) {
        delegate.showChat();
        if (!say.isEmpty() && delegate.chatController()) sayAndPrint(delegate.chatController(), say);
    });

    StartupReporter reporter(sinceStart);
    if (options.reportStartup && delegate.petView()) delegate.petView()->installEventFilter(&reporter);
    if (!options.screenshot.isEmpty()) {
        const QString file = options.screenshot;
        QTimer::singleShot(1500, &app, [&delegate, file] {
            PetPanel *panel = delegate.panel();
            QScreen *screen = panel->screen();
            const QRect area = panel->frameGeometry().adjusted(-40, -40, 20, 20).intersected(screen->geometry());
            const QPixmap pixmap = screen->grabWindow(0, area.x() - screen->geometry().x(),
                                                      area.y() - screen->geometry().y(), area.width(), area.height());
            const bool ok = pixmap.save(file);
            std::fprintf(stderr, "screenshot %s\n", ok ? "saved" : "failed");
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    if (!options.say.isEmpty() && delegate.chatController()) {
        QPointer<ChatPanelController> chat(delegate.chatController());
        const QString text = options.say;
        QTimer::singleShot(AppDelegate::chatDelayMs + 300, &app, [chat, text] {
            if (chat) sayAndPrint(chat, text);
        });
    }
    const int status = app.exec();
    // Memory writes never hold up the window; once it is gone, give the last one a moment
    // to reach the disk.
    if (AssistantEngine *engine = delegate.engine()) {
        QEventLoop loop;
        bool done = false;
        auto task = flushMemory(engine->memory(), done, loop);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        if (!done) loop.exec();
    }
    return status;
}
