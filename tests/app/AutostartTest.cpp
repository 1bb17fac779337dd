// "Start at login": the XDG autostart entry, written and removed in a temporary config
// folder, and the pet menu's switch as AppDelegate wires it.
#include "platform/Autostart.h"
#include "app/AppDelegate.h"
#include "chat/ChatPanelController.h"
#include "chat/SpeechPanel.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "support/Await.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for as long as the object lives and puts back the value read
// before, so a test's change cannot leak into later tests.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name)) { qputenv(name, value); }
    ~ScopedEnv() { qputenv(m_name, m_old); }

private:
    // Keeps only the caller's pointer, so the name must outlive this object; every use here passes
    // a string literal.
    const char *m_name;
    QByteArray m_old;
};

// Returns an empty string when the file cannot be opened, so a missing entry makes the content
// checks fail instead of aborting the test.
QString readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Members initialise in declaration order: the temporary folder exists first, then XDG_CONFIG_HOME
// points at it, then the expected entry path is built from it. Destruction runs in reverse, so the
// variable is restored before the folder is deleted.
class AutostartEntry : public ::testing::Test {
protected:
    QTemporaryDir config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().toUtf8()};
    QString entry = config.filePath(QStringLiteral("autostart/mizzpet.desktop"));
};

// Autostart must resolve its entry under XDG_CONFIG_HOME, which the fixture points at a temporary
// folder, so the checks below never touch the user's real autostart folder.
TEST_F(AutostartEntry, IsWrittenAndRemoved) {
    ASSERT_EQ(Autostart::entryPath(), entry);
    EXPECT_FALSE(Autostart::isEnabled());
    ASSERT_TRUE(Autostart::setEnabled(true, QStringLiteral("/opt/mizzpet/mizzpet")));
    EXPECT_TRUE(Autostart::isEnabled());
    const QString text = readFile(entry);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=/opt/mizzpet/mizzpet --at-login\n"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n"))) << qPrintable(text);
    // The validator is optional: the spec check runs only when desktop-file-validate is on PATH,
    // and a non-zero exit prints its output.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess check;
        check.start(validator, {entry});
        ASSERT_TRUE(check.waitForFinished(10000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAll().constData();
    }

    ASSERT_TRUE(Autostart::setEnabled(false, QString()));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(Autostart::isEnabled());
    // Disabling when the file is already gone still reports success.
    EXPECT_TRUE(Autostart::setEnabled(false, QString())); // nothing to remove is fine
}

// The session's Hidden=true key, appended after writing, must turn isEnabled off even though the
// file still exists.
TEST_F(AutostartEntry, AnEntryTheSessionWasToldToSkipIsOff) {
    ASSERT_TRUE(Autostart::setEnabled(true, QStringLiteral("/usr/bin/mizzpet")));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_FALSE(Autostart::isEnabled());
}

// PATH holds only a temporary folder with an executable named mizzpet, so a program found there
// becomes the bare name, and any other path stays absolute. It is quoted when it has a space, and
// in the last case the expected value shows $, the quote and the backslash each escaped twice
// inside the quotes, and % doubled.
TEST_F(AutostartEntry, ExecNamesTheProgramOnPathOrQuotesItsPath) {
    QTemporaryDir bin;
    const QString installed = bin.filePath(QStringLiteral("mizzpet"));
    {
        QFile file(installed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    // The owner's execute bit makes the file count as a program for the PATH lookup.
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnv path("PATH", bin.path().toUtf8());

    const struct {
        QString program;
        QString exec;
    } cases[] = {
        {installed, QStringLiteral("mizzpet")},
        {QStringLiteral("/home/me/src/mizzpet/build/mizzpet"), QStringLiteral("/home/me/src/mizzpet/build/mizzpet")},
        {QStringLiteral("/home/me/my build/mizzpet"), QStringLiteral("\"/home/me/my build/mizzpet\"")},
        {QStringLiteral("/tmp/a$b\"c\\d%e/mizzpet"), QStringLiteral("\"/tmp/a\\\\$b\\\\\"c\\\\\\\\d%%e/mizzpet\"")},
    };
    for (const auto &c : cases) EXPECT_EQ(Autostart::execLine(c.program), c.exec) << qPrintable(c.program);
}

// Finds the switch by its visible text and returns null when the menu has none.
QAction *loginItem(QMenu *menu) {
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Start at Login")) return action;
    return nullptr;
}

TEST_F(AutostartEntry, ThePetMenuSwitchWritesAndRemovesTheEntry) {
    BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        PetView *view = delegate.petView();
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->startsAtLogin());

        // The menu is built fresh on each call and owned here, so the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(view->buildContextMenu());
        QAction *item = loginItem(menu.get());
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        // Triggering the checkable item flips it and writes an entry for the running test binary.
        item->trigger();
        EXPECT_TRUE(view->startsAtLogin());
        EXPECT_TRUE(readFile(entry).contains(QStringLiteral("\nExec=") +
                                             Autostart::execLine(QCoreApplication::applicationFilePath()) +
                                             QStringLiteral(" --at-login\n")));

        // A rebuilt menu shows the state just written, checked this time.
        menu.reset(view->buildContextMenu());
        item = loginItem(menu.get());
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(QFile::exists(entry));
        EXPECT_FALSE(view->startsAtLogin());
    }
    {
        // A later launch shows the switch as the entry left it.
        ASSERT_TRUE(Autostart::setEnabled(true, QStringLiteral("/usr/bin/mizzpet")));
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_TRUE(delegate.petView()->startsAtLogin());
    }
    BundleInfo::setMain(nullptr);
}

// Waiting past chatDelayMs shows that the delayed opening after launch leaves an already open chat
// open.
TEST(AppDelegateChat, ShowChatOpensItOrKeepsItOpen) {
    BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        QWidget *chat = delegate.chatController()->window();
        delegate.showChat();
        EXPECT_TRUE(chat->isVisible());
        // The chat that opens by itself after launch leaves an open chat open.
        runEventsFor(AppDelegate::chatDelayMs + 100);
        EXPECT_TRUE(chat->isVisible());
        delegate.showChat();
        EXPECT_TRUE(chat->isVisible());
    }
    BundleInfo::setMain(nullptr);
}

} // namespace
