#include "app/AppDelegate.h"
#include "app/PetPanel.h"
#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelController.h"
#include "memory/MemoryStore.h"
#include "chat/PasteFriendlyTextField.h"
#include "pet/PetView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>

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
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();

    StartupReporter reporter(sinceStart);
    if (args.contains(QStringLiteral("--report-startup")) && delegate.petView())
        delegate.petView()->installEventFilter(&reporter);
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args.at(shot + 1);
        QTimer::singleShot(1500, &app, [&delegate, file] {
            PetPanel *panel = delegate.panel();
            QScreen *screen = panel->screen();
            const QRect area = panel->frameGeometry().adjusted(-40, -40, 20, 20).intersected(screen->geometry());
            const QPixmap pixmap = screen->grabWindow(0, area.x() - screen->geometry().x(), area.y() - screen->geometry().y(),
                                                      area.width(), area.height());
            const bool ok = pixmap.save(file);
            std::fprintf(stderr, "screenshot %s\n", ok ? "saved" : "failed");
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    const qsizetype say = args.indexOf(QStringLiteral("--say"));
    if (say >= 0 && say + 1 < args.size() && delegate.chatController()) {
        const QString text = args.at(say + 1);
        QPointer<ChatPanelController> chat(delegate.chatController());
        QTimer::singleShot(AppDelegate::chatDelayMs + 300, &app, [chat, text] {
            if (!chat) return;
            chat->view()->input()->setText(text);
            chat->send();
            auto *poll = new QTimer(chat);
            QObject::connect(poll, &QTimer::timeout, chat, [chat, poll] {
                if (!chat || chat->isTurnRunning()) return;
                poll->stop();
                std::fprintf(stdout, "--- transcript\n%s\n--- end\n",
                             chat->view()->transcript()->toPlainText().toUtf8().constData());
                std::fflush(stdout);
            });
            poll->start(50);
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
