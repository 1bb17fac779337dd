#include "app/AppDelegate.h"
#include "app/PetPanel.h"
#include "pet/PetView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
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
} // namespace

// Debug paths for measurement scripts (nothing is written unless asked):
//   --report-startup        print "pet-shown-ms <n>" on stderr once the pet has been painted
//   --screenshot <file.png> save the screen around the pet after 1.5 s and quit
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
    return app.exec();
}
