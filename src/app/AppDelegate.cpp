#include "app/AppDelegate.h"

#include "platform/BundleInfo.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

struct AppDelegate::Impl {
    std::unique_ptr<QMenuBar> menuBar;
};

AppDelegate::AppDelegate() : d(std::make_unique<Impl>()) {}
AppDelegate::~AppDelegate() = default;

void AppDelegate::prepareProcess() {
    // The pet needs global window positions and stay-on-top, which Wayland clients cannot
    // ask for: prefer XWayland when a Wayland session offers it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void AppDelegate::applicationDidFinishLaunching() {
    QApplication::setOrganizationName(QStringLiteral("MizzPet"));
    QApplication::setApplicationName(QStringLiteral("MizzPet"));
    QApplication::setApplicationDisplayName(QStringLiteral("Deziv era Vad"));
    QApplication::setApplicationVersion(BundleInfo::main().value(QStringLiteral("CFBundleShortVersionString")).value_or(QString()));
    // Closing windows never ends the app; only Quit does.
    QApplication::setQuitOnLastWindowClosed(false);
    installMainMenu();
}

QMenuBar *AppDelegate::mainMenu() const { return d->menuBar.get(); }

void AppDelegate::installMainMenu() {
    // A parentless menu bar is the native global menu on macOS; elsewhere its actions are
    // added to the application's windows so their shortcuts work from every window.
    d->menuBar = std::make_unique<QMenuBar>(nullptr);
    QMenu *appMenu = d->menuBar->addMenu(QStringLiteral("Deziv era Vad"));
    QAction *quit = appMenu->addAction(QStringLiteral("Quit Deziv era Vad"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
}
